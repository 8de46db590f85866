#pragma once

#include <functional>
#include <memory>

namespace engine {
class MainThreadExecutor;
}

// Hands work from the ad network's thread to the main loop, where it runs at the next frame
// unless its owner is gone by then (its token expired). Made on the main thread and copied
// into the network's callbacks, it never touches the owner itself, so an answer that arrives
// after the owner went reaches nothing.
class MainLoopPoster {
  public:
    MainLoopPoster(engine::MainThreadExecutor& executor, std::weak_ptr<int> alive)
        : executor_(&executor), alive_(std::move(alive)) {}

    void operator()(std::function<void()> work) const;

  private:
    engine::MainThreadExecutor* executor_;
    std::weak_ptr<int> alive_;
};
