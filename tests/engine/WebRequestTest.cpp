/*
 * Runs web requests over real loopback sockets while frames are stepped by hand on a manual clock.
 * A local server answers with scripted good and bad replies and counts hits on two paths, which
 * tells a test when a request has really arrived. Some tests await the request inside a
 * component's coroutine, which copies the outcome into fields the test polls; others hold the
 * request and query it directly. Frames must keep running until the polled condition holds, since
 * a started coroutine makes its progress through world steps. Declaration order matters: the
 * server must outlive the world, whose worker may still be talking to it.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/web/WebRequest.h"

using namespace engine;

namespace {

// An HTTP server on a free loopback port. "/slow" holds its answer until Release() (or 5 s).
class LocalServer {
  public:
    // Routes are registered before the listening thread starts, so the route table does not change
    // while requests are served. Handlers run on the server's own threads, hence the lock around
    // whatever they share with the test.
    LocalServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/hello", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/hello");
            res.set_content("hello from the test server", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            Hit("/slow");
            // Hit() has already taken and released mutex_ by now; holding the lock across that
            // call would lock a non-recursive mutex twice. The wait gives the mutex up, so
            // Release(), Hits() and a second "/slow" request can get in meanwhile. Because the
            // predicate reads a flag, a request arriving after Release() is answered without
            // waiting.
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(5), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // Sent with its length known up front, 65536 bytes, so a client can see from the header
        // that a limit is exceeded.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64 * 1024, 'x'), "text/plain");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // The same 65536 bytes without a declared length, so a size limit can only trip while
            // the body is arriving. Sixteen chunks of 4096 bytes bring offset to 65536, and the
            // next call ends the body.
            res.set_chunked_content_provider("text/plain",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 if (offset >= 64 * 1024) {
                                                     sink.done();
                                                 } else {
                                                     std::string chunk(4096, 'x');
                                                     sink.write(chunk.data(), chunk.size());
                                                 }
                                                 return true;
                                             });
        });
        server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // Promises 1000 bytes and delivers 10. The first call has offset 0 and writes; the
            // second has offset 10 and returns false, which drops the connection with 990 bytes
            // still owed.
            res.set_content_provider(1000, "text/plain",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;  // hang up mid-body
                                         sink.write("0123456789", 10);
                                         return true;
                                     });
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server_.Get("/image.png", [this](const httplib::Request&, httplib::Response& res) {
            // The test thread may be in SetImage(). set_content copies the string, so the response
            // no longer needs image_ once the lock is gone.
            std::lock_guard lock(mutex_);
            res.set_content(image_, "image/png");
        });
        // Status and content type both claim a good picture, so only decoding the body can reveal
        // the failure.
        server_.Get("/garbage.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("definitely not a picture", "image/png");
        });
        // The system picks the port, so parallel test runs do not collide. Binding before the
        // thread starts means port_ is settled before Url() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The thread serves on the socket bound above. The wait below is bounded at 500 naps of 10
        // ms, five seconds in all.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the server runs would be lost and the join would hang.
        for (int i = 0; i < 500 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The order matters. Release() lets a handler parked in "/slow" finish at once instead of
    // sitting out its five seconds; stop() makes the listening call return; only then can join()
    // complete. Destroying a thread that is still joinable would terminate the process.
    ~LocalServer() {
        Release();
        server_.stop();
        thread_.join();
    }

    // The path is appended straight after the port, so it must bring its own leading slash.
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    // The flag is never cleared, so one call opens "/slow" for the rest of the server's life, and
    // the destructor may call it again after a test has.
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    // Copied by iterator range, so zero bytes inside the PNG survive in the string.
    void SetImage(const std::vector<std::uint8_t>& png) {
        std::lock_guard lock(mutex_);
        image_.assign(png.begin(), png.end());
    }
    // operator[] inserts a zero for a path not seen yet, so an unknown path reads as 0; that
    // insertion is also why the method is not const. Only handlers that call Hit() are counted.
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }

  private:
    // Takes mutex_ itself, so a handler must call it before locking.
    void Hit(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++hits_[path];
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    // Guards release_, image_ and hits_, which the handler threads and the test thread share.
    // port_ needs no guard because it is written before the listening thread exists.
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::string image_;
    std::map<std::string, int> hits_;
};

// Frames run on the manual clock while the real network works; every wait is bounded.
bool StepUntil(World& world, ManualClock& clock, const std::function<bool()>& done) {
    // Measured on the real clock, since the manual one moves only when this loop moves it. Ten
    // seconds is longer than the five that "/slow" can hold an answer.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        // About one sixtieth of a second of game time per pass, against a real nap of 2 ms that
        // lets the network threads work. The condition is tested before the first step, so one
        // that already holds costs no frame.
        clock.AdvanceMicros(16'667);
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Awaits a request in a coroutine and keeps its outcome. The request is a local of the coroutine
// and dies with it, so whatever a test wants to check has to be copied into these fields first.
class Fetcher : public Component {
  public:
    bool finished = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string text;
    long code = 0;
    uint64_t bytes = 0;
    float progress = 0.0f;
    std::shared_ptr<Texture2D> texture;
    std::string error;

    // The URL is taken by value because a coroutine copies its parameters into its own frame. A
    // reference to the temporary made by server.Url() would dangle after the first suspension.
    Routine FetchText(std::string url) {
        WebRequest request = WebRequest::Get(std::move(url));
        co_await request.Send();
        Record(request);
    }
    Routine FetchTexture(std::string url) {
        WebRequest request = WebRequest::GetTexture(std::move(url));
        co_await request;  // sends it
        Record(request);
    }
    // The counter is shared with the test rather than kept in a field, so it can still be read
    // once the component has been destroyed.
    Routine FetchAndCount(std::string url, std::shared_ptr<int> resumed) {
        WebRequest request = WebRequest::Get(std::move(url));
        co_await request.Send();
        ++*resumed;
    }

  private:
    // Runs without a suspension point, so a test that sees finished between frames finds the other
    // fields filled too.
    void Record(const WebRequest& request) {
        finished = true;
        result = request.result();
        text = request.text();
        code = request.responseCode();
        bytes = request.downloadedBytes();
        progress = request.downloadProgress();
        texture = request.texture();
        error = request.error();
    }
};

class WebRequestTest : public ::testing::Test {
  protected:
    Fetcher& MakeFetcher() { return world.CreateObject("fetcher").AddComponent<Fetcher>(); }
    // The leading :: is needed: inside the class the plain name finds this member and hides the
    // free function.
    bool StepUntil(const std::function<bool()>& done) { return ::StepUntil(world, clock, done); }

    LocalServer server;  // outlives the world, which joins its web worker first
    // Declared before the world, which is constructed from it and goes away before it.
    ManualClock clock;
    World world{clock};
    LogCapture log;
};

TEST_F(WebRequestTest, RoutineAwaitsTextFromLocalServer) {
    Fetcher& fetcher = MakeFetcher();
    fetcher.StartCoroutine(fetcher.FetchText(server.Url("/hello")));
    ASSERT_TRUE(StepUntil([&] { return fetcher.finished; }));

    EXPECT_EQ(fetcher.result, WebRequestResult::Success) << fetcher.error;
    EXPECT_EQ(fetcher.text, "hello from the test server");
    EXPECT_EQ(fetcher.code, 200);
    // Both are 26 here, the length of the plain-text body.
    EXPECT_EQ(fetcher.bytes, fetcher.text.size());
    EXPECT_EQ(fetcher.progress, 1.0f);
    EXPECT_TRUE(fetcher.error.empty());
}

TEST_F(WebRequestTest, FailuresAreReportedNeverAsSuccess) {
    struct Case {
        std::string path;
        int timeout;
        size_t maxBytes;
        WebRequestResult expected;
        std::string errorFragment;
    };
    // Each row must fail for its own reason. A timeout of 1 runs out well before "/slow" gives up
    // its five-second hold, while the timeouts of 30 lie beyond the ten seconds StepUntil allows,
    // so they cannot be what ends the other rows. The two big bodies are 64 times the limit of
    // 1024, once with a declared length and once without.
    const std::vector<Case> cases = {
        {"/slow", 1, WebRequest::kDefaultMaxBodyBytes, WebRequestResult::ConnectionError,
         "timed out"},
        {"/big", 30, 1024, WebRequestResult::DataProcessingError,
         "response larger than 1024 bytes"},
        {"/big-chunked", 30, 1024, WebRequestResult::DataProcessingError,
         "response larger than 1024 bytes"},
        {"/truncated", 30, WebRequest::kDefaultMaxBodyBytes, WebRequestResult::ConnectionError, ""},
        {"/missing", 30, WebRequest::kDefaultMaxBodyBytes, WebRequestResult::ProtocolError, "404"},
    };
    // All at once: the worker runs them side by side.
    std::vector<WebRequest> requests;
    for (const Case& c : cases) {
        // A later push_back may reallocate the vector, so a request that has already been sent
        // must go on working from its new place.
        requests.push_back(WebRequest::Get(server.Url(c.path)));
        requests.back().timeout = c.timeout;
        requests.back().maxBodyBytes = c.maxBytes;
        requests.back().Send();
    }
    ASSERT_TRUE(StepUntil([&] {
        for (const WebRequest& r : requests)
            if (!r.isDone()) return false;
        return true;
    }));

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        const WebRequest& r = requests[i];
        EXPECT_EQ(r.result(), cases[i].expected)
            << WebRequestResultName(r.result()) << ": " << r.error();
        EXPECT_NE(r.error().find(cases[i].errorFragment), std::string::npos) << r.error();
        EXPECT_FALSE(r.error().empty());
        // Being reported to the caller is not enough: a failure must also leave a warning naming
        // the URL, even for a 404 that came with a complete answer.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, r.url()));
    }
    // Index 4 is the "/missing" row, so this follows the order of the table. The body of an error
    // page stays readable although the result is a failure.
    EXPECT_EQ(requests[4].responseCode(), 404);
    EXPECT_EQ(requests[4].text(), "no such page");
}

TEST_F(WebRequestTest, ImageDownloadDecodesPicture) {
    Texture2D original(3, 2);
    // Six different colours, so a flipped or transposed picture cannot pass. The last one is half
    // transparent, which would expose a lost alpha channel.
    const Color colors[] = {Color::Red(),   Color::Green(), Color::Blue(),
                            Color::White(), Color::Black(), Color::FromBytes(10, 20, 30, 128)};
    // Fills row by row: i = 4 gives x = 1, y = 1.
    for (int i = 0; i < 6; ++i) original.SetPixel(i % 3, i / 3, colors[i]);
    // Must come before the request, since the handler serves whatever image_ holds at that moment.
    server.SetImage(original.EncodeToPNG());

    Fetcher& fetcher = MakeFetcher();
    fetcher.StartCoroutine(fetcher.FetchTexture(server.Url("/image.png")));
    ASSERT_TRUE(StepUntil([&] { return fetcher.finished; }));

    ASSERT_EQ(fetcher.result, WebRequestResult::Success) << fetcher.error;
    ASSERT_TRUE(fetcher.texture);
    ASSERT_EQ(fetcher.texture->width(), 3);
    ASSERT_EQ(fetcher.texture->height(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fetcher.texture->GetPixel(i % 3, i / 3), colors[i]) << i;
}

TEST_F(WebRequestTest, GarbageImageIsDataProcessingError) {
    Fetcher& fetcher = MakeFetcher();
    fetcher.StartCoroutine(fetcher.FetchTexture(server.Url("/garbage.png")));
    ASSERT_TRUE(StepUntil([&] { return fetcher.finished; }));

    EXPECT_EQ(fetcher.result, WebRequestResult::DataProcessingError);
    EXPECT_FALSE(fetcher.texture);
    EXPECT_NE(fetcher.error.find("not a PNG or JPEG"), std::string::npos) << fetcher.error;
}

TEST_F(WebRequestTest, OtherSchemesFailAtOnceWithoutNetwork) {
    const std::string port = std::to_string(server.port());
    // The ftp, gopher and scheme-less entries name the live server's port, so one that slipped
    // through would have somewhere to arrive. The last entry has a good scheme but a space in its
    // path.
    const std::vector<std::string> refused = {"ftp://127.0.0.1:" + port + "/hello",
                                              "file:///etc/hostname",
                                              "gopher://127.0.0.1:" + port + "/hello",
                                              "127.0.0.1:" + port + "/hello",
                                              "",
                                              "http://127.0.0.1:" + port + "/he llo"};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        WebRequest request = WebRequest::Get(url);
        request.Send();
        EXPECT_TRUE(request.isDone());  // before any frame: nothing went to the worker
        EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
        EXPECT_FALSE(request.error().empty());
    }
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "file:///etc/hostname"));
    EXPECT_TRUE(log.Contains("'ftp' is not allowed"));
    EXPECT_EQ(server.Hits("/hello"), 0);
}

TEST_F(WebRequestTest, DestroyedAwaiterIsNeverResumed) {
    Fetcher& doomed = MakeFetcher();
    Fetcher& survivor = MakeFetcher();
    auto doomedResumed = std::make_shared<int>(0);
    auto survivorResumed = std::make_shared<int>(0);
    doomed.StartCoroutine(doomed.FetchAndCount(server.Url("/slow"), doomedResumed));
    survivor.StartCoroutine(survivor.FetchAndCount(server.Url("/slow"), survivorResumed));
    // Both requests must be held in the server before one awaiter goes away; otherwise the
    // destroyed one might never have been in flight.
    ASSERT_TRUE(StepUntil([&] { return server.Hits("/slow") == 2; }));

    world.Destroy(doomed.gameObject());
    // Destroy() only takes effect at the end of a frame, so the component is gone after this step
    // and before the answers are let out.
    world.Step();
    server.Release();
    // The survivor waits on the same path, so its resumption shows that late answers do get
    // delivered. The extra frames then give a wrongly kept awaiter time to run.
    ASSERT_TRUE(StepUntil([&] { return *survivorResumed == 1; }));
    for (int i = 0; i < 5; ++i) world.Step();

    EXPECT_EQ(*doomedResumed, 0);
}

TEST_F(WebRequestTest, AbortEndsRequestAtOnce) {
    WebRequest request = WebRequest::Get(server.Url("/slow"));
    request.Send();
    ASSERT_TRUE(StepUntil([&] { return server.Hits("/slow") == 1; }));
    // No frame is stepped between this and the checks, so the result has to change inside the
    // call.
    request.Abort();

    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "aborted");
    server.Release();
    for (int i = 0; i < 5; ++i) world.Step();
    EXPECT_EQ(request.error(), "aborted");  // the late answer is not taken
}

TEST(WebRequestShutdown, WorldEndingMidRequestDeliversNothing) {
    LocalServer server;
    // Lives outside the inner block so that it can be questioned after the world is gone. A plain
    // TEST is used because the fixture would keep its world alive to the end.
    std::optional<WebRequest> request;
    {
        ManualClock clock;
        World world(clock);
        request = WebRequest::Get(server.Url("/slow"));
        request->Send();
        ASSERT_TRUE(StepUntil(world, clock, [&] { return server.Hits("/slow") == 1; }));
    }  // the world joins its worker here, with the answer still held back
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_NE(request->error().find("shut down"), std::string::npos) << request->error();
}

}  // namespace
