#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/web/WebResponse.h"

namespace engine {

class WebWorker;

// One request's state, shared by the game's handle, the worker thread and the delivery posted
// to the main thread. The options are fixed before the worker sees it; the counters and the
// abort flag cross threads; the response and `done` are touched on the main thread only.
struct WebTransfer {
    enum class Kind { Text, Texture };

    // --- fixed once sent ---
    std::string url;
    Kind kind = Kind::Text;
    int timeoutSeconds = 30;
    size_t maxBodyBytes = 16u << 20;

    // --- shared with the worker ---
    std::atomic<uint64_t> downloadedBytes{0};
    std::atomic<uint64_t> expectedBytes{0};  // 0 while unknown
    std::atomic<bool> abortRequested{false};
    std::weak_ptr<WebWorker> worker;

    // --- main thread only ---
    bool sent = false;
    bool done = false;
    WebResponse response;

    // Records the outcome once (later ones are ignored) and logs a failure with the address.
    void Complete(WebResponse outcome);
    void Fail(WebRequestResult result, std::string error);
};

}  // namespace engine
