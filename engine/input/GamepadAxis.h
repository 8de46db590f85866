#pragma once

namespace engine {

// The analogue inputs of a standard game controller: sticks read -1..1 (y up is positive),
// triggers 0..1 (released is 0).
enum class GamepadAxis {
    LeftX = 0,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count  // not an axis: the size of per-axis tables
};

}  // namespace engine
