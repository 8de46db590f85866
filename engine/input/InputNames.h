#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Names of keys, mouse buttons and gamepad inputs, as scripts, settings and on-screen hints
// write them. Canonical names are the enumerators' ("LeftShift", "Alpha1", "DPadUp"); parsing
// ignores case and also takes the common short forms ("Shift", "1", "Esc", "Enter", "Up").
class InputNames {
  public:
    static std::optional<KeyCode> ParseKey(std::string_view name);
    static std::string_view KeyName(KeyCode key);
    // A short label for a hint on a button: "W", "Space", "Shift", "Esc", "Up".
    static std::string KeyLabel(KeyCode key);

    static std::optional<GamepadButton> ParseGamepadButton(std::string_view name);
    static std::string_view GamepadButtonName(GamepadButton button);

    static std::optional<GamepadAxis> ParseGamepadAxis(std::string_view name);
    static std::string_view GamepadAxisName(GamepadAxis axis);

    // Every canonical key name, in KeyCode order (for settings pages and error messages).
    static std::vector<std::string_view> AllKeyNames();
};

}  // namespace engine
