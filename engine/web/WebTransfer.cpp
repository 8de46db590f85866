/*
 * Settles a transfer on the main thread: Fail wraps a result and reason in a response, and
 * Complete stores the first outcome it gets.
 */
#include "engine/web/WebTransfer.h"

#include "engine/log/Log.h"

namespace engine {

void WebTransfer::Complete(WebResponse outcome) {
    // Abort sets `done` itself, so a response posted before the abort is dropped here without a
    // log line.
    if (done) return;
    done = true;
    response = std::move(outcome);
    if (response.result != WebRequestResult::Success)
        Log::Warning("web request " + url + " failed (" + WebRequestResultName(response.result) +
                     "): " + response.error);
}

void WebTransfer::Fail(WebRequestResult result, std::string error) {
    WebResponse outcome;
    outcome.result = result;
    outcome.error = std::move(error);
    Complete(std::move(outcome));
}

}  // namespace engine
