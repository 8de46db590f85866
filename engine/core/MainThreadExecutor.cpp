#include "engine/core/MainThreadExecutor.h"

namespace engine {

void MainThreadExecutor::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainThreadExecutor::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    // Work posted while draining waits for the next frame.
    for (auto& work : batch) work();
}

size_t MainThreadExecutor::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine
