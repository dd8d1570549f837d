#pragma once
// A handle that stops a stream subscription when disposed. Dropping the handle does not dispose it.
#include <functional>
#include <memory>
#include <vector>

namespace engine::rx {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose)
        : state_(std::make_shared<State>(State{std::move(onDispose), false})) {}

    /// Stops the subscription; safe to call more than once and from inside its own callback.
    void Dispose() {
        if (!state_ || state_->disposed) return;
        state_->disposed = true;
        auto fn = std::move(state_->onDispose);
        state_->onDispose = nullptr;
        if (fn) fn();
    }
    /// True when there is a live subscription behind the handle.
    bool IsActive() const { return state_ && !state_->disposed; }
    explicit operator bool() const { return IsActive(); }

  private:
    struct State {
        std::function<void()> onDispose;
        bool disposed;
    };
    std::shared_ptr<State> state_;
};

/// Several subscriptions disposed together.
class SubscriptionGroup {
  public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    SubscriptionGroup& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    /// Disposes every member and empties the group; the group can be reused.
    void Dispose() {
        auto items = std::move(items_);
        items_.clear();
        for (auto& s : items) s.Dispose();
    }
    size_t Size() const { return items_.size(); }

  private:
    std::vector<Subscription> items_;
};

}  // namespace engine::rx
