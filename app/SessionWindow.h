#pragma once

#include <filesystem>
#include <string>

namespace app {

// The window a script session shows itself in, when it runs in one: the `screenshot` command
// saves what it shows. Headless sessions have none.
class SessionWindow {
  public:
    virtual ~SessionWindow() = default;
    // Writes the current frame as a PNG; "" on success, otherwise what went wrong.
    virtual std::string SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace app
