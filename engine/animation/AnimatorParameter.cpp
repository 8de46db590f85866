/*
 * Gives each parameter type a fixed lower-case word.
 */
#include "engine/animation/AnimatorParameter.h"

namespace engine {

const char* AnimatorParameterTypeName(AnimatorParameter::Type type) {
    switch (type) {
        case AnimatorParameter::Type::Float:
            return "float";
        case AnimatorParameter::Type::Int:
            return "int";
        case AnimatorParameter::Type::Bool:
            return "bool";
        case AnimatorParameter::Type::Trigger:
            return "trigger";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

}  // namespace engine
