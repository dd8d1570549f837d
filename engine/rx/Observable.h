#pragma once
// A stream that can be subscribed to, with the two filters the game uses: Where and First.
#include <functional>
#include <memory>

#include "engine/rx/Subscription.h"

namespace engine::rx {

template <typename T>
class Observable {
  public:
    using Handler = std::function<void(const T&)>;
    using SubscribeFn = std::function<Subscription(Handler)>;

    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

    /// Attaches `fn`; it receives every value published after this call until disposed.
    Subscription Subscribe(Handler fn) const {
        if (!subscribe_) return Subscription();
        return subscribe_(std::move(fn));
    }

    /// Only the values for which `pred` holds.
    Observable<T> Where(std::function<bool(const T&)> pred) const {
        auto src = subscribe_;
        return Observable<T>([src, pred](Handler fn) {
            if (!src) return Subscription();
            return src([pred, fn](const T& v) {
                if (pred(v)) fn(v);
            });
        });
    }

    /// Only the first value; the subscription ends by itself after delivering it.
    Observable<T> First() const {
        auto src = subscribe_;
        return Observable<T>([src](Handler fn) {
            if (!src) return Subscription();
            struct Shared {
                Subscription inner;
                bool done = false;
            };
            auto shared = std::make_shared<Shared>();
            shared->inner = src([shared, fn](const T& v) {
                if (shared->done) return;
                shared->done = true;
                shared->inner.Dispose();
                fn(v);
            });
            if (shared->done) shared->inner.Dispose();
            return Subscription([shared] {
                shared->done = true;
                shared->inner.Dispose();
            });
        });
    }

    explicit operator bool() const { return static_cast<bool>(subscribe_); }

  private:
    SubscribeFn subscribe_;
};

}  // namespace engine::rx
