/*
 * Queues work on the executor and tests the owner's token when it runs.
 */
#include "game/services/MainLoopPoster.h"

#include "engine/core/MainThreadExecutor.h"

void MainLoopPoster::operator()(std::function<void()> work) const {
    executor_->Post([alive = alive_, work = std::move(work)] {
        if (alive.lock()) work();
    });
}
