/*
 * Hands requests to a worker created by the first Start, and brings its responses back as tasks
 * posted to the world's executor, so that Complete runs there and not on the worker thread.
 */
#include "engine/web/WebClient.h"

#include "engine/core/World.h"
#include "engine/web/WebWorker.h"

namespace engine {

WebClient::WebClient(World& world) : WorldService(world) {}

WebClient::~WebClient() {
    worker_.reset();  // joins the thread before the world's executor goes
}

void WebClient::Start(const std::shared_ptr<WebTransfer>& transfer) {
    if (!worker_) {
        MainThreadExecutor& executor = world().executor();
        worker_ = std::make_shared<WebWorker>(
            [&executor](std::shared_ptr<WebTransfer> done, WebResponse response) {
                executor.Post([done = std::move(done), response = std::move(response)]() mutable {
                    done->Complete(std::move(response));
                });
            });
    }
    transfer->worker = worker_;
    worker_->Submit(transfer);
}

}  // namespace engine
