#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace app {

class HeadlessSession;
class ScriptExecutor;
struct ScriptCommand;

// Runs a whole script: checks every line first, then runs the commands in order, echoing
// each with its result to `out`. The first failure goes to `err` as "FILE:LINE: error: ...".
// A script that runs to its end quits the game as `quit` does.
class ScriptRunner {
  public:
    enum ExitCode : int { kPassed = 0, kFailed = 1, kBadScript = 2 };

    ScriptRunner(HeadlessSession& session, std::ostream& out, std::ostream& err)
        : session_(session), out_(out), err_(err) {}

    // `fileName` names the script in the transcript and in error messages.
    int Run(std::string_view text, const std::string& fileName);

  private:
    int RunOne(ScriptExecutor& executor, const ScriptCommand& command, const std::string& fileName);
    int Report(const std::string& fileName, int line, const std::string& message, int code);

    HeadlessSession& session_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace app
