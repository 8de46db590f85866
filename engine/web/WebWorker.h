#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/WebResponse.h"
#include "engine/web/WebTransfer.h"

namespace engine {

// One thread running every transfer of a world at once through libcurl's multi interface.
// Finished transfers go to `deliver` on that thread; aborted ones are dropped silently. The
// destructor stops the thread, joins it and fails whatever was still under way, so nothing
// runs after its owner is gone.
class WebWorker {
  public:
    using Deliver = std::function<void(std::shared_ptr<WebTransfer>, WebResponse)>;

    explicit WebWorker(Deliver deliver);
    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Makes the thread look at its transfers now (for a new one or an abort).
    void Wake();

  private:
    struct Job;

    void Run();
    void AdoptSubmitted();
    void Start(std::shared_ptr<WebTransfer> transfer);
    void DropAborted();
    void CollectFinished();
    void Remove(Job& job);
    WebResponse Outcome(Job& job, int curlCode) const;

    Deliver deliver_;
    void* multi_ = nullptr;  // CURLM*, kept out of the header
    std::mutex mutex_;
    std::vector<std::shared_ptr<WebTransfer>> submitted_;
    std::atomic<bool> stopping_{false};
    std::map<void*, std::unique_ptr<Job>> jobs_;  // by CURL* easy handle; worker thread only
    std::thread thread_;
};

}  // namespace engine
