#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace adnet {

// The network's own thread: advert events reach the game from here, as a real SDK's do.
// A batch handed over at the start of a frame is delivered while the frame runs; Wait, at its
// end, returns once the batch is through, so the main loop sees every event's work on the
// next frame whatever the threads' timing.
class AdEventWorker {
  public:
    AdEventWorker();
    ~AdEventWorker();
    AdEventWorker(const AdEventWorker&) = delete;
    AdEventWorker& operator=(const AdEventWorker&) = delete;

    void Deliver(std::vector<std::function<void()>> batch);
    void Wait();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace adnet
