#include "engine/device/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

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
    // xdg-open hands the address on and exits at once; reap it so it leaves no zombie.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
