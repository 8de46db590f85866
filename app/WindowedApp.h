#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

// The game in a desktop window: the real clock, the user's data directory, the first scene
// of the build order (or --scene), and a loop of events, a world step, the cameras, the UI,
// the sound hand-over and a swap, paced by Application::targetFrameRate or the display's
// refresh. Closing the window or Application::Quit ends it; losing the focus pauses it.
class WindowedApp {
  public:
    enum ExitCode : int { kNoWindow = 4 };

    // The flags only the window knows.
    struct Options {
        bool windowed = false;                            // --windowed: a window or failure
        std::optional<int64_t> frames;                    // --frames N: stop after N frames
        std::optional<std::filesystem::path> screenshot;  // --screenshot FILE.png, last frame
        std::optional<std::filesystem::path> record;      // --record FILE.hts: the inputs
    };

    // Takes the window flags out of `args` so that CommandLine sees only its own. Nothing, and
    // what was wrong in `error`, when a value is missing or bad.
    static std::optional<Options> TakeFlags(std::vector<std::string>& args, std::string& error);
    static std::string Usage();

    // Whether a window could open here (a display is set and SDL's video starts).
    static bool DisplayAvailable();

    static int Run(const CommandLine::Options& common, const Options& window, std::ostream& out,
                   std::ostream& err);
};

}  // namespace app
