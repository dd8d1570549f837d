#pragma once
// Work that runs off the main thread and finishes on it.
//
// Post() runs `work` on a worker thread and queues `done` for the main thread. Completions run only
// from RunCompletions(), which the frame loop calls at the start of each frame, so a completion
// never runs inside the call that started it. WaitIdle() blocks until every piece of work posted so
// far has finished; the headless loop calls it before each frame so that a run is repeatable.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Dispatcher {
  public:
    explicit Dispatcher(int workerCount = 2);
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    /// Runs `work` on a worker, then `done` on the main thread in a later RunCompletions().
    void Post(std::function<void()> work, std::function<void()> done);
    /// Queues `done` for the next RunCompletions() without any worker step.
    void PostToMain(std::function<void()> done);
    /// Runs the completions queued so far (main thread). Returns how many ran.
    int RunCompletions();
    /// Blocks until all posted work has left the workers (its completions are queued).
    void WaitIdle();
    /// Work still running or waiting on a worker.
    int PendingWork() const;

  private:
    void WorkerLoop();

    mutable std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> work_;
    std::vector<std::function<void()>> completions_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
