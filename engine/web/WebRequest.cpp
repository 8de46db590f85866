/*
 * Drives one web request from the main thread as a handle on a shared WebTransfer. Send fixes the
 * options, turns away addresses that may not be fetched and passes the transfer to the current
 * world's WebClient. The accessors read what the transfer holds at that moment, and Abort settles
 * it at once without waiting for the worker. A handle whose transfer was moved away counts as
 * done, with a connection error and empty values. Awaiting polls the transfer's `done` flag
 * through WaitUntil.
 */
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebTransfer.h"
#include "engine/web/WebWorker.h"

namespace engine {

namespace {

const std::string kEmpty;

std::shared_ptr<WebTransfer> MakeTransfer(std::string url, WebTransfer::Kind kind) {
    auto transfer = std::make_shared<WebTransfer>();
    transfer->url = std::move(url);
    transfer->kind = kind;
    return transfer;
}

// Why `url` may not be fetched; empty when it is an http or https address.
std::string RefusalOf(const std::string& url) {
    // A separator at position 0, as in "://host", leaves no scheme and is refused like a missing
    // one.
    const size_t colon = url.find("://");
    if (url.empty() || colon == std::string::npos || colon == 0)
        return "'" + url + "' is not a web address (expected http:// or https://)";
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https")
        return "the address scheme '" + scheme + "' is not allowed (only http and https)";
    // Unsigned bytes matter here: as signed chars, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; }))
        return "the address contains spaces or control characters";
    return {};
}

}  // namespace

WebRequest::WebRequest(std::shared_ptr<WebTransfer> transfer) : transfer_(std::move(transfer)) {}

WebRequest WebRequest::Get(std::string url) {
    return WebRequest(MakeTransfer(std::move(url), WebTransfer::Kind::Text));
}

WebRequest WebRequest::GetTexture(std::string url) {
    return WebRequest(MakeTransfer(std::move(url), WebTransfer::Kind::Texture));
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The transfer held until now loses its handle here, so it is aborted as the destructor
        // would do.
        Abort();
        transfer_ = std::move(other.transfer_);
        timeout = other.timeout;
        maxBodyBytes = other.maxBodyBytes;
    }
    return *this;
}

WebRequest::~WebRequest() {
    Abort();
}

WebRequest& WebRequest::Send() {
    if (!transfer_) return *this;
    if (transfer_->sent) {
        Log::Warning("web request " + transfer_->url + " was sent twice; the second is ignored");
        return *this;
    }
    // Set before the checks, so a refused request cannot be sent again either. The options are
    // copied now because the worker reads them without a lock; changing them on the handle later
    // has no effect on this transfer.
    transfer_->sent = true;
    transfer_->timeoutSeconds = timeout;
    transfer_->maxBodyBytes = maxBodyBytes;
    if (std::string refusal = RefusalOf(transfer_->url); !refusal.empty()) {
        FailAtOnce(WebRequestResult::ConnectionError, std::move(refusal));
        return *this;
    }
    World* world = World::Current();
    if (!world) {
        FailAtOnce(WebRequestResult::ConnectionError, "no world is running to receive it");
        return *this;
    }
    world->Service<WebClient>().Start(transfer_);
    return *this;
}

// Completes the transfer inside Send, so the failure is logged, isDone is true on return and a
// following co_await does not suspend.
void WebRequest::FailAtOnce(WebRequestResult result, std::string error) {
    transfer_->Fail(result, std::move(error));
}

// Does nothing once the transfer is done, so a finished response is kept. Otherwise the flag tells
// the worker to drop the transfer, and the wake spares it the rest of its poll. Setting `done`
// here makes Complete ignore a response that was already on its way.
void WebRequest::Abort() {
    if (!transfer_ || transfer_->done) return;
    transfer_->abortRequested = true;
    // The link is weak: before Send, or once the worker is gone, there is nobody to wake.
    if (auto worker = transfer_->worker.lock()) worker->Wake();
    WebResponse aborted;
    aborted.result = WebRequestResult::ConnectionError;
    aborted.error = "aborted";
    transfer_->done = true;  // an abort is asked for, not a failure to report
    transfer_->response = std::move(aborted);
}

const std::string& WebRequest::url() const {
    return transfer_ ? transfer_->url : kEmpty;
}

bool WebRequest::isDone() const {
    return !transfer_ || transfer_->done;
}

WebRequestResult WebRequest::result() const {
    return transfer_ ? transfer_->response.result : WebRequestResult::ConnectionError;
}

const std::string& WebRequest::error() const {
    return transfer_ ? transfer_->response.error : kEmpty;
}

long WebRequest::responseCode() const {
    return transfer_ ? transfer_->response.responseCode : 0;
}

const std::string& WebRequest::text() const {
    return transfer_ ? transfer_->response.body : kEmpty;
}

std::shared_ptr<Texture2D> WebRequest::texture() const {
    return transfer_ ? transfer_->response.texture : nullptr;
}

uint64_t WebRequest::downloadedBytes() const {
    return transfer_ ? transfer_->downloadedBytes.load() : 0;
}

float WebRequest::downloadProgress() const {
    if (!transfer_ || transfer_->done) return 1.0f;
    // Zero means the size is not known yet, which reads as no progress and also avoids dividing by
    // zero.
    const uint64_t expected = transfer_->expectedBytes;
    if (expected == 0) return 0.0f;
    // 512 of 2048 bytes give 0.25. The cap is needed because the body is counted after
    // decompression while the expected size is that of the encoded data: 3000 bytes against 1000
    // expected give 1, not 3.
    return std::min(
        1.0f, static_cast<float>(transfer_->downloadedBytes.load()) / static_cast<float>(expected));
}

WebRequest::Awaiter WebRequest::operator co_await() {
    // Lets `co_await request` and `co_await request.Send()` both work without a second send and
    // its warning.
    if (transfer_ && !transfer_->sent) Send();
    return Awaiter{transfer_};
}

bool WebRequest::Awaiter::await_ready() const noexcept {
    return !transfer || transfer->done;
}

void WebRequest::Awaiter::await_suspend(Routine::Handle routine) const {
    // The condition holds its own share of the transfer, so polling stays valid if the request is
    // destroyed while the routine waits; the abort this causes sets `done` and ends the wait.
    std::shared_ptr<WebTransfer> awaited = transfer;
    WaitUntil{[awaited] { return awaited->done; }}.await_suspend(routine);
}

}  // namespace engine
