#pragma once

#include <string>
#include <string_view>

namespace engine {

// What an animator is playing. The normalised time counts whole loops: 2.25 is a quarter
// into the third loop (a state that does not loop goes on past 1 as well).
struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return name == stateName; }
};

}  // namespace engine
