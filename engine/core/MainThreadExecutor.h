#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread at the start of the next frame.
class MainThreadExecutor {
  public:
    void Post(std::function<void()> work);
    void Drain();
    size_t Pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
