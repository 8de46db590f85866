#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// The control scheme a player character listens to. Unless told never to, it follows the
// device last used: a finger on the screen selects "Touch", a key or mouse button
// "Keyboard&Mouse".
class PlayerInput : public Component {
  public:
    static constexpr const char* kTouchScheme = "Touch";
    static constexpr const char* kKeyboardMouseScheme = "Keyboard&Mouse";

    bool neverAutoSwitchControlSchemes = false;
    std::string currentControlScheme = kKeyboardMouseScheme;

    // Keeps the current scheme whatever device is used next.
    void DisableAutoSwitchControlSchemes() { neverAutoSwitchControlSchemes = true; }
    void SwitchCurrentControlScheme(const std::string& scheme) { currentControlScheme = scheme; }

    void Update() override;
};

}  // namespace engine
