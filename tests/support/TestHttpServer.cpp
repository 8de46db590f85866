/*
 * Serves canned answers to GET requests from a background thread. Tests register answers by path
 * and read hit counts while it runs, so one mutex guards both maps.
 */
#include "support/TestHttpServer.h"

#include <chrono>

TestHttpServer::TestHttpServer() {
    server_.set_tcp_nodelay(true);
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        // The answer is copied out under the lock and the delay comes after it, so a slow path
        // does not hold up Set, Hits or other requests.
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so requests answered with 404 count as well.
            ++hits_[request.path];
            auto it = answers_.find(request.path);
            if (it == answers_.end())
                answer = {.status = 404, .body = "no such page"};
            else
                answer = it->second;
        }
        if (answer.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        response.status = answer.status;
        response.set_content(answer.body, answer.contentType.c_str());
    });
    // Binding happens before the thread starts, so the port is known once the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the server runs would be lost and the join would hang.
    for (int i = 0; i < 500 && !server_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TestHttpServer::~TestHttpServer() {
    server_.stop();
    thread_.join();
}

void TestHttpServer::Set(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int TestHttpServer::Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A path never requested gives 0.
    return hits_[path];
}
