#pragma once

#include <string>

namespace app {

// One word of a script line. Quoted strings arrive unescaped; "[" and "]" are tokens of their
// own; @PATH (or @"PATH") is an object reference with the '@' dropped.
struct ScriptToken {
    std::string text;
    bool quoted = false;
    bool objectRef = false;

    bool Is(const char* word) const { return !quoted && !objectRef && text == word; }
};

}  // namespace app
