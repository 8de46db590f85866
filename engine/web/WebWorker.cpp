/*
 * Runs a world's HTTP transfers on one thread. Submit queues a transfer under the mutex and wakes
 * the thread, which gives it a Job with its own curl handle and drives the handles together. Each
 * round adopts new transfers, drops aborted ones, lets curl move data, delivers finished ones and
 * then sleeps in the poll. The curl handles and the job map belong to the thread while it runs;
 * the destructor takes them over only after joining it.
 */
#include "engine/web/WebWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

constexpr int kPollMilliseconds = 100;
constexpr long kMaxRedirects = 5;
// Loopback never goes through a proxy; other hosts honour the usual proxy settings.
constexpr const char* kNoProxyHosts = "localhost,127.0.0.1,::1";

void InitCurlOnce() {
    // Global setup must happen once per process, however many workers are created.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// What one running transfer needs on the worker thread. Curl keeps raw pointers to the job and its
// error buffer, so a Job must stay at one address until its handle is cleaned up.
struct WebWorker::Job {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Takes the next piece of the body, or refuses it whole if it would pass the limit. With a
    // limit of 10 and 8 bytes held, 2 more fit exactly, while 3 more stop the transfer. Curl then
    // reports only a write error, so tooLarge keeps the real reason for Outcome.
    static size_t Write(char* data, size_t size, size_t count, void* context) {
        auto& job = *static_cast<Job*>(context);
        const size_t bytes = size * count;
        if (job.body.size() + bytes > job.transfer->maxBodyBytes) {
            job.tooLarge = true;
            return 0;  // fails the transfer
        }
        job.body.append(data, bytes);
        job.transfer->downloadedBytes = job.body.size();
        return bytes;
    }

    // Curl passes a total of 0 while the size is unknown, which leaves expectedBytes alone. A
    // nonzero return makes curl stop the transfer, so an abort can take effect in the middle of a
    // round.
    static int Progress(void* context, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
        auto& job = *static_cast<Job*>(context);
        if (total > 0) job.transfer->expectedBytes = static_cast<uint64_t>(total);
        return job.transfer->abortRequested ? 1 : 0;
    }
};

WebWorker::WebWorker(Deliver deliver) : deliver_(std::move(deliver)) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // Started last, because Run uses the multi handle at once.
    thread_ = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
    // The flag must be set before the wake, or the thread could wake, see no stop and poll again.
    stopping_ = true;
    Wake();
    thread_.join();
    // The thread is gone: what it left is ours now, on the owner's (main) thread.
    for (auto& [easy, job] : jobs_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
        curl_easy_cleanup(static_cast<CURL*>(easy));
        // Fail is called directly, not through deliver_, since this is already the main thread.
        // For a transfer that was aborted it does nothing.
        job->transfer->Fail(WebRequestResult::ConnectionError,
                            "stopped: the world shut down before the response arrived");
    }
    jobs_.clear();
    for (auto& transfer : submitted_)
        transfer->Fail(WebRequestResult::ConnectionError,
                       "stopped: the world shut down before the request was sent");
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        submitted_.push_back(std::move(transfer));
    }
    Wake();
}

// curl_multi_wakeup may be called from any thread. A wake that comes while the thread is not
// polling makes its next poll return at once, so it is not lost.
void WebWorker::Wake() {
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void WebWorker::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    while (!stopping_) {
        AdoptSubmitted();
        DropAborted();
        // The count is required by curl but not used: finished transfers are found through curl's
        // messages instead.
        int running = 0;
        curl_multi_perform(multi, &running);
        CollectFinished();
        // Sleeps until a socket is ready, Wake is called or the time is up.
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
}

void WebWorker::AdoptSubmitted() {
    // Swapping the list out keeps the lock short: Submit on the main thread does not wait while
    // handles are set up.
    std::vector<std::shared_ptr<WebTransfer>> adopted;
    {
        std::lock_guard lock(mutex_);
        adopted.swap(submitted_);
    }
    for (auto& transfer : adopted) Start(std::move(transfer));
}

void WebWorker::Start(std::shared_ptr<WebTransfer> transfer) {
    auto job = std::make_unique<Job>();
    job->transfer = std::move(transfer);
    job->easy = curl_easy_init();
    if (!job->easy) {
        WebResponse failed;
        failed.result = WebRequestResult::ConnectionError;
        failed.error = "could not start a transfer";
        // No job is kept for this transfer, so its failure goes out here, by the same route as a
        // finished response.
        deliver_(job->transfer, std::move(failed));
        return;
    }
    const WebTransfer& t = *job->transfer;
    CURL* easy = job->easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // Curl checks these lists itself, and the second one covers redirects, whose targets RefusalOf
    // never sees.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for its timeouts, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, kNoProxyHosts);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Houndtown/0.1");
    if (t.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeoutSeconds) * 1000L);
    // Refuses a body whose announced length is over the limit; Write catches those whose length is
    // unannounced or grows when decompressed.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Job::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
    // Curl calls the progress function only when NOPROGRESS is off.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Job::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, job.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    // Moving the unique_ptr into the map does not move the Job, so the pointers given to curl
    // above stay valid.
    jobs_.emplace(easy, std::move(job));
}

// Nothing is delivered for these: Abort has already settled the transfer on the main thread.
void WebWorker::DropAborted() {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->second->transfer->abortRequested) {
            Remove(*it->second);
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

void WebWorker::CollectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = jobs_.find(message->easy_handle);
        if (it == jobs_.end()) continue;
        // Taken out of the map first, so the job outlives its entry while Outcome reads its body,
        // error buffer and handle.
        std::unique_ptr<Job> job = std::move(it->second);
        jobs_.erase(it);
        const CURLcode code = message->data.result;  // read before the handle goes
        WebResponse outcome = Outcome(*job, code);
        Remove(*job);
        // The abort may have come after DropAborted in this round. One that comes after this check
        // is caught by Complete.
        if (!job->transfer->abortRequested) deliver_(job->transfer, std::move(outcome));
    }
}

// The handle has to leave the multi handle before it is cleaned up. Erasing the job from the map
// is left to the caller.
void WebWorker::Remove(Job& job) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), job.easy);
    curl_easy_cleanup(job.easy);
    job.easy = nullptr;
}

// Turns curl's code and the collected body into a response, the first matching case winning. It
// must run before Remove, as it still reads the handle. Transport failures leave the body empty,
// but may carry a response code if headers had arrived.
WebResponse WebWorker::Outcome(Job& job, int curlCode) const {
    const auto code = static_cast<CURLcode>(curlCode);
    const WebTransfer& t = *job.transfer;
    WebResponse r;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
    auto fail = [&r](WebRequestResult result, std::string error) {
        r.result = result;
        r.error = std::move(error);
        return r;
    };
    // Checked first, since a body stopped by Write would otherwise be reported as a plain
    // connection error.
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return fail(WebRequestResult::DataProcessingError,
                    "response larger than " + std::to_string(t.maxBodyBytes) + " bytes");
    if (code == CURLE_OPERATION_TIMEDOUT)
        return fail(WebRequestResult::ConnectionError,
                    "timed out after " + std::to_string(t.timeoutSeconds) + " s");
    if (code == CURLE_PARTIAL_FILE)
        return fail(WebRequestResult::ConnectionError,
                    "the connection closed after " + std::to_string(job.body.size()) + " of " +
                        std::to_string(t.expectedBytes.load()) + " bytes");
    if (code != CURLE_OK) {
        // The buffer holds curl's more specific message when there is one; otherwise the general
        // text for the code is used.
        std::string detail = job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code);
        return fail(WebRequestResult::ConnectionError, detail);
    }
    // Moved before the status check, so a 404 is a ProtocolError whose page can still be read
    // through text().
    r.body = std::move(job.body);
    if (r.responseCode >= 400)
        return fail(WebRequestResult::ProtocolError,
                    "HTTP status " + std::to_string(r.responseCode));
    // Decoding happens here on the worker thread, so a large picture does not hold up a frame. If
    // it fails, the raw bytes stay in the body and the texture stays null.
    if (t.kind == WebTransfer::Kind::Texture) {
        auto texture = std::make_shared<Texture2D>();
        std::string error;
        if (!texture->LoadImage(
                {reinterpret_cast<const std::uint8_t*>(r.body.data()), r.body.size()}, &error))
            return fail(WebRequestResult::DataProcessingError, error);
        texture->name = t.url;
        r.texture = std::move(texture);
    }
    r.result = WebRequestResult::Success;
    return r;
}

}  // namespace engine
