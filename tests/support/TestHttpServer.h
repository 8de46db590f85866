#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>

// An HTTP server on a free loopback port for the duration of a test. Each path answers with
// its status and body, after an optional delay (for time-outs).
class TestHttpServer {
  public:
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        int delayMs = 0;
    };

    TestHttpServer();
    ~TestHttpServer();

    void Set(const std::string& path, Answer answer);
    std::string Url(const std::string& path) const;
    int Hits(const std::string& path);

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::map<std::string, int> hits_;
};
