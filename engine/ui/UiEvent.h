#pragma once
// A list of listeners that a widget calls (a button's onClick, a slider's onValueChanged).
// Listeners added while it is being invoked wait for the next call; removed ones are not called.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; the number returned removes it again.
    int AddListener(Listener fn) {
        entries_.push_back(std::make_shared<Entry>(Entry{++lastId_, std::move(fn), true}));
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e->id == id) e->alive = false;
        Compact();
    }
    void Invoke(Args... args) {
        auto snapshot = entries_;
        ++invoking_;
        for (auto& e : snapshot)
            if (e->alive && e->fn) e->fn(args...);
        --invoking_;
        Compact();
    }

  private:
    struct Entry {
        int id;
        Listener fn;
        bool alive;
    };
    void Compact() {
        if (invoking_ == 0) std::erase_if(entries_, [](const auto& e) { return !e->alive; });
    }
    std::vector<std::shared_ptr<Entry>> entries_;
    int lastId_ = 0;
    int invoking_ = 0;
};

}  // namespace engine
