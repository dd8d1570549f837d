/*
 * Runs timers and intervals from one queue ordered by due time. Timer and Interval call Add on
 * each subscription, so every subscriber has its own entry and count, while After adds its entry
 * at once. Disposing only marks an entry dead; RunDue discards it on reaching the top.
 */
#include "engine/rx/Scheduler.h"

#include <algorithm>

namespace engine::rx {

Scheduler::Scheduler() : alive_(std::make_shared<bool>(true)) {}
Scheduler::~Scheduler() {
    *alive_ = false;
}

Subscription Scheduler::Add(double delay, double period, std::function<void(int64_t)> fn) {
    auto e = std::make_shared<Entry>();
    e->due = now_ + std::max(0.0, delay);
    e->seq = nextSeq_++;
    e->period = period;
    e->fn = std::move(fn);
    queue_.push(e);
    // Weak, so a kept handle does not hold a fired timer's entry in memory.
    std::weak_ptr<Entry> weak = e;
    return Subscription([weak] {
        if (auto p = weak.lock()) {
            p->alive = false;
            p->fn = nullptr;
        }
    });
}

void Scheduler::RunDue() {
    // Guards against an interval shorter than a frame spinning forever.
    int budget = 100000;
    while (!queue_.empty() && budget-- > 0) {
        auto e = queue_.top();
        if (!e->alive) {
            queue_.pop();
            continue;
        }
        if (e->due > now_ + 1e-9) break;
        queue_.pop();
        int64_t value = e->count++;
        if (e->period > 0) {
            // Stepping from the old due time avoids drift and catches up on missed periods: with
            // period 0.5 and the clock jumping from 0 to 1.6, one call fires 0, 1 and 2, leaving
            // 2.0 due.
            e->due += e->period;
            queue_.push(e);
        } else {
            e->alive = false;
        }
        // Disposal clears e->fn, which would destroy the function while it runs; hence the copy.
        auto fn = e->fn;  // the callback may dispose its own subscription
        if (fn) fn(value);
    }
}

void Scheduler::RunEveryFrame() {
    ++frame_;
    everyFrame_.OnNext(frame_);
}

Observable<int64_t> Scheduler::Timer(double seconds) {
    std::weak_ptr<bool> alive = alive_;
    return Observable<int64_t>([this, alive, seconds](std::function<void(const int64_t&)> fn) {
        // The stream may outlive the scheduler; this check keeps Add from running on a destroyed
        // one.
        if (alive.expired()) return Subscription();
        return Add(seconds, 0, [fn](int64_t v) { fn(v); });
    });
}

Observable<int64_t> Scheduler::Interval(double seconds) {
    std::weak_ptr<bool> alive = alive_;
    double period = seconds > 0 ? seconds : 1e-6;
    return Observable<int64_t>([this, alive, period](std::function<void(const int64_t&)> fn) {
        if (alive.expired()) return Subscription();
        return Add(period, period, [fn](int64_t v) { fn(v); });
    });
}

Observable<int64_t> Scheduler::EveryFrame() {
    return everyFrame_.AsObservable();
}

Subscription Scheduler::After(double seconds, std::function<void()> fn) {
    return Add(seconds, 0, [fn = std::move(fn)](int64_t) { fn(); });
}

size_t Scheduler::PendingTimers() const {
    auto copy = queue_;
    size_t n = 0;
    while (!copy.empty()) {
        n += copy.top()->alive ? 1 : 0;
        copy.pop();
    }
    return n;
}

}  // namespace engine::rx
