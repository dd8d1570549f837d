/*
 * Hands jobs from a shared queue to worker threads and brings their completions back to the main
 * thread, with one mutex guarding both queues, the running count and the stop flag. Post wraps
 * work and done into one job, WorkerLoop runs it unlocked, and RunCompletions later drains what
 * the jobs queued.
 */
#include "engine/core/Dispatcher.h"

#include "engine/core/Log.h"

namespace engine {

Dispatcher::Dispatcher(int workerCount) {
    if (workerCount < 1) workerCount = 1;
    for (int i = 0; i < workerCount; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

// Workers leave only once the queue is empty, so work already posted still runs before the joins
// return; the completions it queues are not run here.
Dispatcher::~Dispatcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    for (auto& t : workers_) t.join();
}

void Dispatcher::Post(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        work_.push_back([this, work = std::move(work), done = std::move(done)]() mutable {
            try {
                if (work) work();
            } catch (const std::exception& e) {
                Log::Error(std::string("background work failed: ") + e.what());
            }
            // Queued inside the job, before WorkerLoop lowers running_, so the completion is
            // already there when WaitIdle returns. It is queued even after a caught exception.
            std::lock_guard lock(mutex_);
            if (done) completions_.push_back(std::move(done));
        });
    }
    workReady_.notify_one();
}

void Dispatcher::PostToMain(std::function<void()> done) {
    std::lock_guard lock(mutex_);
    completions_.push_back(std::move(done));
}

int Dispatcher::RunCompletions() {
    // Swapping the list out lets callbacks run without the lock, so they may post again; what they
    // add waits for the next call.
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(completions_);
    }
    for (auto& fn : ready) fn();
    return static_cast<int>(ready.size());
}

void Dispatcher::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return work_.empty() && running_ == 0; });
}

int Dispatcher::PendingWork() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(work_.size()) + running_;
}

void Dispatcher::WorkerLoop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            if (stopping_ && work_.empty()) return;
            job = std::move(work_.front());
            work_.pop_front();
            // Raised under the same lock as the pop, so WaitIdle cannot see an empty queue while
            // this job has yet to run.
            ++running_;
        }
        job();
        {
            std::lock_guard lock(mutex_);
            --running_;
        }
        idle_.notify_all();
    }
}

}  // namespace engine
