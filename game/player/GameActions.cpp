/*
 * Holds the default bindings and the single action map built from them, along with a loaded flag
 * and a change counter. Shared loads the stored bindings once before handing the map out. Reload
 * and SaveShared both raise the counter, so a reader that remembers the last value can tell when
 * to refresh.
 */
#include "game/player/GameActions.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"

using engine::ActionMap;
using engine::GamepadButton;
using engine::KeyCode;
using Context = ActionMap::Context;

namespace {

ActionMap& Map() {
    // Built from the defaults on the first call, so it does not depend on the order in which
    // globals are initialised.
    static ActionMap map(GameActions::Defaults());
    return map;
}

bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

int& Version() {
    static int version = 0;
    return version;
}

}  // namespace

std::vector<ActionMap::Action> GameActions::Defaults() {
    auto action = [](const char* name, const char* label, Context context, KeyCode key,
                     GamepadButton pad) {
        ActionMap::Action a;
        a.name = name;
        a.label = label;
        a.context = context;
        a.defaultKey = key;
        a.defaultPad = pad;
        return a;
    };
    // A key or button may appear twice if the contexts differ: Space jumps on foot and brakes in a
    // car. The Always actions overlap both contexts, so their keys and buttons are used by no
    // other entry.
    return {
        action(kJump, "Jump", Context::OnFoot, KeyCode::Space, GamepadButton::A),
        action(kRun, "Run", Context::OnFoot, KeyCode::LeftShift, GamepadButton::LeftStick),
        action(kThrow, "Throw the ball", Context::OnFoot, KeyCode::E, GamepadButton::X),
        action(kGetIn, "Get in", Context::OnFoot, KeyCode::F, GamepadButton::B),
        action(kHandbrake, "Handbrake", Context::InCar, KeyCode::Space, GamepadButton::A),
        action(kNitro, "Nitro", Context::InCar, KeyCode::LeftShift, GamepadButton::RightShoulder),
        action(kGetOut, "Get out", Context::InCar, KeyCode::F, GamepadButton::B),
        action(kReset, "Reset car", Context::InCar, KeyCode::R, GamepadButton::Y),
        action(kNitroRefill, "Refill nitro", Context::InCar, KeyCode::N, GamepadButton::DPadDown),
        action(kHorn, "Horn", Context::InCar, KeyCode::H, GamepadButton::LeftShoulder),
        action(kLights, "Lights", Context::InCar, KeyCode::L, GamepadButton::DPadUp),
        action(kCamera, "Change camera", Context::InCar, KeyCode::C, GamepadButton::RightStick),
        action(kMap, "Map", Context::Always, KeyCode::M, GamepadButton::Back),
        action(kPhone, "Phone", Context::Always, KeyCode::P, GamepadButton::DPadLeft),
    };
}

ActionMap& GameActions::Shared() {
    if (!Loaded()) Reload();
    return Map();
}

void GameActions::Reload() {
    // Also set when Reload is called directly, so a later Shared does not load a second time.
    Loaded() = true;
    Map().Load();
    ++Version();
}

void GameActions::SaveShared() {
    // Writes the map as it stands, without loading it first; edits made through Shared are already
    // in it.
    Map().Save();
    ++Version();
}

int GameActions::version() {
    return Version();
}

bool GameActions::MouseLookCaptured() {
    return engine::Prefs::GetInt(kMouseLookKey, 0) == 1;
}

float GameActions::MouseSensitivity() {
    const float value = engine::Prefs::GetFloat(kMouseSensitivityKey, kDefaultMouseSensitivity);
    // The limits apply on reading and leave the stored number alone: 10 is used as 3, and 0 as
    // 0.2.
    return std::clamp(value, kMinMouseSensitivity, kMaxMouseSensitivity);
}
