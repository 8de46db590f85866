#pragma once

#include <ostream>

#include "app/CommandLine.h"

namespace app {

// The headless game: finds the data directory, opens a session on it and runs the script
// (or the demo when none was given).
class HeadlessApp {
  public:
    enum ExitCode : int { kDataUnavailable = 3 };

    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err);

  private:
    static std::filesystem::path DemoScript();
};

}  // namespace app
