/*
 * Passes batches of events from the caller's thread to one worker thread through a mutex-guarded
 * queue. Deliver fills the queue and wakes Run, which takes everything at once and signals Wait
 * when done.
 */
#include "packages/adnetwork/AdEventWorker.h"

namespace adnet {

AdEventWorker::AdEventWorker() : thread_([this] { Run(); }) {}

// Queued events still run before the join returns, because Run leaves only on an empty queue.
AdEventWorker::~AdEventWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void AdEventWorker::Deliver(std::vector<std::function<void()>> batch) {
    if (batch.empty()) return;
    {
        std::lock_guard lock(mutex_);
        for (auto& event : batch) queue_.push_back(std::move(event));
    }
    wake_.notify_one();
}

void AdEventWorker::Wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void AdEventWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        std::vector<std::function<void()>> batch;
        batch.swap(queue_);
        busy_ = true;
        // Events run unlocked, so one may call Deliver without deadlocking. The swap has already
        // emptied the queue, so busy_ is what keeps Wait blocked meanwhile.
        lock.unlock();
        for (auto& event : batch) event();
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace adnet
