/*
 * Follows the device in use by choosing a control scheme on each Update, and registers the
 * component's fields and switching methods for reflection by name.
 */
#include "engine/input/PlayerInput.h"

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/reflection/Reflect.h"

namespace engine {

void PlayerInput::Update() {
    if (neverAutoSwitchControlSchemes) return;
    const InputState& input = world().Service<InputState>();
    // Touch is tested first, so it wins over a key pressed in the same frame; with neither, the
    // scheme stays.
    if (input.touchCount() > 0)
        currentControlScheme = kTouchScheme;
    else if (input.anyKeyDown())
        currentControlScheme = kKeyboardMouseScheme;
}

HT_REFLECT(PlayerInput, Component) {
    type.Field("neverAutoSwitchControlSchemes", &PlayerInput::neverAutoSwitchControlSchemes);
    type.Field("currentControlScheme", &PlayerInput::currentControlScheme);
    type.Method("DisableAutoSwitchControlSchemes", &PlayerInput::DisableAutoSwitchControlSchemes);
    type.Method("SwitchCurrentControlScheme", &PlayerInput::SwitchCurrentControlScheme);
}

}  // namespace engine
