#pragma once

namespace engine {

// The buttons of a standard game controller, named by position (A is the bottom face button).
enum class GamepadButton {
    A = 0,
    B,
    X,
    Y,
    Back,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count  // not a button: the size of per-button tables
};

}  // namespace engine
