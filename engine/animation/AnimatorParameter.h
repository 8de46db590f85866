#pragma once

#include <string>

namespace engine {

// A named input of an animator controller, with the value an animator starts from.
struct AnimatorParameter {
    enum class Type { Float, Int, Bool, Trigger };

    std::string name;
    Type type = Type::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // also the starting state of a trigger
};

const char* AnimatorParameterTypeName(AnimatorParameter::Type type);

}  // namespace engine
