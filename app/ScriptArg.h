#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/reflection/Value.h"

namespace app {

// One argument of a parsed command. Names, paths and keys are string values; @PATH object
// references keep their path, resolved only when the command runs (the object may not exist
// before then).
struct ScriptArg {
    ScriptArg() = default;
    ScriptArg(engine::Value v) : value(std::move(v)) {}  // implicit: a parsed value is an argument
    static ScriptArg ObjectReference(std::string path) {
        ScriptArg arg;
        arg.objectPath = std::move(path);
        return arg;
    }

    engine::Value value;
    std::optional<std::string> objectPath;

    const std::string& Text() const { return value.As<std::string>(); }
};

}  // namespace app
