#pragma once

#include <string>

namespace engine {

// One test a transition makes on a parameter. If and IfNot read bools and triggers; Greater
// and Less read floats and ints; Equals and NotEqual read ints (floats are compared exactly).
struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };

    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

}  // namespace engine
