#include "engine/device/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace engine {

bool BrowserLauncher::Open(const std::string& url) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("cannot start the browser (xdg-open): " + std::string(std::strerror(rc)));
        return false;
    }
    // The handler may take its time (a browser starting up): it is reaped on a thread of its
    // own so the frame never waits for it and it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
