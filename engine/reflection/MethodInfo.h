#pragma once

#include <functional>
#include <string>

#include "engine/reflection/Value.h"

namespace engine {

class Component;

enum class ArgKind { None, Int, Float, Bool, String, Object };

const char* ArgKindName(ArgKind kind);

// One callable method of a component class, with at most one argument.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // Returns an empty string on success, otherwise why the argument was refused.
    std::function<std::string(Component&, const Value&)> invoke;
};

}  // namespace engine
