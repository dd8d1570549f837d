#pragma once
// The clock-driven streams: Timer, Interval and EveryFrame, all run by the frame loop.
// Timers and intervals fire in order of due time, then of creation; every-frame subscribers run in
// subscription order. A stream subscribed inside a callback is safe; so is disposing one.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "engine/rx/Observable.h"
#include "engine/rx/Subject.h"

namespace engine::rx {

class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Seconds of game time since the scheduler was made.
    double Now() const { return now_; }
    /// Moves the clock on by `dt` seconds (does not fire anything).
    void AdvanceClock(double dt) { now_ += dt; }
    /// Fires every timer and interval whose due time has come.
    void RunDue();
    /// Publishes the frame number to every EveryFrame() subscriber.
    void RunEveryFrame();
    int64_t FrameCount() const { return frame_; }

    /// Publishes 0 once, `seconds` after subscription.
    Observable<int64_t> Timer(double seconds);
    /// Publishes 0, 1, 2, ... every `seconds` after subscription (first value after one period).
    Observable<int64_t> Interval(double seconds);
    /// Publishes the frame number once per frame.
    Observable<int64_t> EveryFrame();
    /// Runs `fn` once after `seconds`; the returned subscription cancels it.
    Subscription After(double seconds, std::function<void()> fn);

    /// Number of live timers and intervals (for tests).
    size_t PendingTimers() const;

  private:
    struct Entry {
        double due;
        uint64_t seq;
        double period;  // 0: one-shot
        int64_t count = 0;
        bool alive = true;
        std::function<void(int64_t)> fn;
    };
    struct Later {
        bool operator()(const std::shared_ptr<Entry>& a, const std::shared_ptr<Entry>& b) const {
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    Subscription Add(double delay, double period, std::function<void(int64_t)> fn);

    double now_ = 0;
    int64_t frame_ = 0;
    uint64_t nextSeq_ = 0;
    std::priority_queue<std::shared_ptr<Entry>, std::vector<std::shared_ptr<Entry>>, Later> queue_;
    Subject<int64_t> everyFrame_;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine::rx
