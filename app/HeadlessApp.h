#pragma once

#include <functional>
#include <ostream>

#include "app/CommandLine.h"

namespace app {

class HeadlessSession;

// The headless game: finds the data directory, opens a session on it and runs the script
// (or the demo when none was given).
class HeadlessApp {
  public:
    // 4: every command ran, but the preferences could not be saved at the end.
    enum ExitCode : int { kDataUnavailable = 3, kNotSaved = 4 };

    // Called with the session before the first scene loads (a window attaches itself there).
    using SessionSetup = std::function<void(HeadlessSession&)>;

    static int Run(const CommandLine::Options& options, std::ostream& out, std::ostream& err,
                   const SessionSetup& setup = {});

  private:
    static std::filesystem::path DemoScript();
};

}  // namespace app
