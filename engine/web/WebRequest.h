#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/waiting/Routine.h"
#include "engine/web/WebRequestResult.h"

namespace engine {

struct WebTransfer;

// An HTTP GET of a text or an image, run off the main thread by the current world's
// WebClient. The outcome arrives at the start of a frame; a routine awaits it with
//
//   WebRequest request = WebRequest::Get(url);
//   co_await request.Send();
//   if (request.result() == WebRequestResult::Success) use(request.text());
//
// Only http and https addresses are fetched; anything else fails at once, without network.
// Destroying an unfinished request aborts it.
class WebRequest {
  public:
    static constexpr int kDefaultTimeoutSeconds = 30;
    static constexpr size_t kDefaultMaxBodyBytes = 16u << 20;

    static WebRequest Get(std::string url);
    static WebRequest GetTexture(std::string url);  // decodes PNG or JPEG into texture()

    WebRequest(WebRequest&& other) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept;
    ~WebRequest();

    // Options, read when the request is sent. A timeout of 0 or less waits without limit.
    int timeout = kDefaultTimeoutSeconds;
    size_t maxBodyBytes = kDefaultMaxBodyBytes;

    WebRequest& Send();
    // Stops an unfinished request: it is done at once with ConnectionError "aborted".
    void Abort();

    const std::string& url() const;
    bool isDone() const;
    WebRequestResult result() const;
    const std::string& error() const;            // empty on success
    long responseCode() const;                   // 0 when no answer came
    const std::string& text() const;             // the body as received
    std::shared_ptr<Texture2D> texture() const;  // image requests that succeeded only
    uint64_t downloadedBytes() const;
    float downloadProgress() const;  // 0..1; 1 once done

    // `co_await request` sends it if it was not sent yet and resumes the routine when done.
    struct Awaiter {
        std::shared_ptr<WebTransfer> transfer;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle routine) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await();

  private:
    explicit WebRequest(std::shared_ptr<WebTransfer> transfer);
    void FailAtOnce(WebRequestResult result, std::string error);

    std::shared_ptr<WebTransfer> transfer_;
};

}  // namespace engine
