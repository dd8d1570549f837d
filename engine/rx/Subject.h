#pragma once
// Streams: a Subject publishes values to its subscribers, synchronously and in subscription order.
// Subscribing or disposing from inside a callback is safe: a subscriber added during a publish sees
// the next value, one disposed during a publish is not called again.
#include <functional>
#include <memory>
#include <vector>

#include "engine/rx/Subscription.h"

namespace engine::rx {

template <typename T>
class Observable;

template <typename T>
class Subject {
  public:
    Subject() : core_(std::make_shared<Core>()) {}

    /// Publishes `value` to every current subscriber.
    void OnNext(const T& value) {
        auto core = core_;  // keeps the list alive if the subject goes away during the publish
        const size_t n = core->entries.size();
        ++core->publishing;
        for (size_t i = 0; i < n && i < core->entries.size(); ++i) {
            auto entry = core->entries[i];
            if (entry->alive) entry->fn(value);
        }
        --core->publishing;
        if (core->publishing == 0) std::erase_if(core->entries, [](const auto& e) { return !e->alive; });
    }

    Subscription Subscribe(std::function<void(const T&)> fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        core_->entries.push_back(entry);
        std::weak_ptr<Core> weakCore = core_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakCore, weakEntry] {
            if (auto e = weakEntry.lock()) e->alive = false;
            if (auto c = weakCore.lock(); c && c->publishing == 0)
                std::erase_if(c->entries, [](const auto& e) { return !e->alive; });
        });
    }

    /// The subject as a stream that other code can subscribe to and filter.
    Observable<T> AsObservable() const;
    size_t SubscriberCount() const {
        size_t n = 0;
        for (auto& e : core_->entries) n += e->alive ? 1 : 0;
        return n;
    }

  private:
    struct Entry {
        std::function<void(const T&)> fn;
        bool alive;
    };
    struct Core {
        std::vector<std::shared_ptr<Entry>> entries;
        int publishing = 0;
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine::rx

#include "engine/rx/Observable.h"

namespace engine::rx {
template <typename T>
Observable<T> Subject<T>::AsObservable() const {
    Subject<T> self = *this;
    return Observable<T>(
        [self](std::function<void(const T&)> fn) mutable { return self.Subscribe(std::move(fn)); });
}
}  // namespace engine::rx
