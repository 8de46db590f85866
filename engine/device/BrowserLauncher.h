#pragma once

#include <string>

namespace engine {

// Starts the desktop's browser on an address, with no shell between: the address is one
// argument of xdg-open and is never parsed as a command. Returns once xdg-open has started
// (false when it cannot be), without waiting for it to finish.
class BrowserLauncher {
  public:
    static bool Open(const std::string& url);
};

}  // namespace engine
