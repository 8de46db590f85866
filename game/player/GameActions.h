#pragma once

#include <string_view>
#include <vector>

#include "engine/input/ActionMap.h"

// The game's desktop actions with their default keys and gamepad buttons, and the one map the
// HUD, the settings pages and the escape key share. Escape itself goes back and is not
// remappable (see EscapeRouter); moving, steering and the pedals stay on W/A/S/D, the arrows,
// the left stick and the triggers.
class GameActions {
  public:
    // Action names (also the preference keys' suffix: "Key_Jump", "Pad_Jump").
    static constexpr const char* kJump = "Jump";
    static constexpr const char* kRun = "Run";
    static constexpr const char* kThrow = "Throw";
    static constexpr const char* kGetIn = "GetIn";
    static constexpr const char* kHandbrake = "Handbrake";
    static constexpr const char* kNitro = "Nitro";
    static constexpr const char* kGetOut = "GetOut";
    static constexpr const char* kReset = "Reset";
    static constexpr const char* kNitroRefill = "NitroRefill";
    static constexpr const char* kHorn = "Horn";
    static constexpr const char* kLights = "Lights";
    static constexpr const char* kCamera = "Camera";
    static constexpr const char* kMap = "Map";
    static constexpr const char* kPhone = "Phone";

    // Mouse look: 0 turns the camera while the right button is held, 1 captures the pointer.
    static constexpr const char* kMouseLookKey = "MouseLook";
    static constexpr const char* kMouseSensitivityKey = "MouseSensitivity";
    static constexpr float kDefaultMouseSensitivity = 1.0f;
    static constexpr float kMinMouseSensitivity = 0.2f;
    static constexpr float kMaxMouseSensitivity = 3.0f;

    static std::vector<engine::ActionMap::Action> Defaults();
    // The shared map, read from the preference store on first use.
    static engine::ActionMap& Shared();
    // Reads it again (a new store, a new session).
    static void Reload();
    // Saves the shared map and tells its readers (the key hints) to look again.
    static void SaveShared();
    // Goes up whenever the bindings change, so readers can refresh.
    static int version();

    static bool MouseLookCaptured();
    static float MouseSensitivity();
};
