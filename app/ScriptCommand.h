#pragma once

#include <string>
#include <vector>

#include "app/ScriptArg.h"

namespace app {

// One line of a script, checked and ready to run.
struct ScriptCommand {
    int line = 0;
    std::string text;  // as written, without its comment
    std::string name;  // the command words: "tap", "expect text", "pref set int"
    std::vector<ScriptArg> args;
};

}  // namespace app
