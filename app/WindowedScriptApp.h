#pragma once

#include <ostream>

#include "app/CommandLine.h"
#include "app/WindowedApp.h"

namespace app {

// `--windowed --script FILE`: the script runs as it does headless, on the manual clock, while
// a window shows every frame it runs and `screenshot` saves what it shows. With --record, the
// inputs the script gave are written down as a replay.
class WindowedScriptApp {
  public:
    static int Run(const CommandLine::Options& common, const WindowedApp::Options& window,
                   std::ostream& out, std::ostream& err);
};

}  // namespace app
