#pragma once

#include <stdexcept>
#include <string>

namespace app {

// Why a script stopped: a line it could not read (exit code 2) or a command or expectation
// that failed (exit code 1). `line` is 0 for the file as a whole.
class ScriptError : public std::runtime_error {
  public:
    enum class Kind { BadScript, Failed };

    ScriptError(Kind kind, int line, const std::string& message)
        : std::runtime_error(message), kind_(kind), line_(line) {}

    Kind kind() const { return kind_; }
    int line() const { return line_; }

  private:
    Kind kind_;
    int line_;
};

}  // namespace app
