#pragma once

#include <string>

namespace engine {

// What a figure's surroundings say about what it is doing this frame, read at draw time.
struct FigureCues {
    std::string fixedPose;         // the figure's own pose name, or empty to follow the cues
    std::string animatorState;     // the animator's current state, or empty without one
    float animatorTime = -1.0f;    // that state's normalised time; negative without an animator
    float speedParameter = -1.0f;  // the animator's "Speed" (m/s), negative when it has none
    bool airborne = false;         // the animator says not grounded, or falling
    bool physicsDriven = false;    // a dynamic rigidbody free to tumble moves the figure
    float measuredSpeed = 0.0f;    // m/s over the ground, from how far it moved
};

}  // namespace engine
