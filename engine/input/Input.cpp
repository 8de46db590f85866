/*
 * Forwards static input queries to the InputState service of whichever world is current at the
 * moment of the call, so nothing is cached here between calls. The State helpers do the lookup and
 * return null when no world is current, or when a key or gamepad button lies outside its enum's
 * range. Callers turn that null into false, zero or a dropped write. Fetching a touch by index is
 * the exception: it has no neutral value to return, so it throws.
 */
#include "engine/input/Input.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {
InputState* State() {
    World* world = World::Current();
    return world ? &world->Service<InputState>() : nullptr;
}

// Unbound inputs (KeyCode::None, GamepadButton::Count) read as never pressed.
InputState* State(KeyCode key) {
    // The range test matters because InputState reads keys with bitset::test, which throws for an
    // index past the end.
    return key > KeyCode::None && key < KeyCode::Count ? State() : nullptr;
}
InputState* State(GamepadButton button) {
    // A is 0 and a real button, so the lower bound is inclusive here, unlike KeyCode::None above.
    return button >= GamepadButton::A && button < GamepadButton::Count ? State() : nullptr;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    auto* s = State(key);
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = State(key);
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = State(key);
    return s && s->GetKeyUp(key);
}
bool Input::anyKey() {
    auto* s = State();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    auto* s = State();
    return s && s->anyKeyDown();
}

bool Input::GetGamepadButton(GamepadButton button) {
    auto* s = State(button);
    return s && s->GetGamepadButton(button);
}
bool Input::GetGamepadButtonDown(GamepadButton button) {
    auto* s = State(button);
    return s && s->GetGamepadButtonDown(button);
}
bool Input::GetGamepadButtonUp(GamepadButton button) {
    auto* s = State(button);
    return s && s->GetGamepadButtonUp(button);
}
// Needs no range check, as InputState::GetGamepadAxis returns 0 for an axis outside its table.
float Input::GetGamepadAxis(GamepadAxis axis) {
    auto* s = State();
    return s ? s->GetGamepadAxis(axis) : 0.0f;
}

// Numbers other than 0, 1 and 2 become KeyCode::None in InputState and read as not pressed.
bool Input::GetMouseButton(int button) {
    auto* s = State();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = State();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = State();
    return s && s->GetMouseButtonUp(button);
}
Vector2 Input::mousePosition() {
    auto* s = State();
    return s ? s->mousePosition() : Vector2::Zero();
}

Vector2 Input::mouseScrollDelta() {
    auto* s = State();
    return s ? s->mouseScrollDelta() : Vector2::Zero();
}

int Input::touchCount() {
    auto* s = State();
    return s ? s->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = State();
    // touchCount returns 0 in this case, so a loop bounded by it never gets here.
    if (!s) throw std::out_of_range("GetTouch: no world is running, so there are no touches");
    return s->GetTouch(index);
}

float Input::GetAxis(std::string_view name) {
    auto* s = State();
    return s ? s->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* s = State();
    return s ? s->GetAxisRaw(name) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
    auto* s = State();
    return s && s->GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    auto* s = State();
    return s && s->GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    auto* s = State();
    return s && s->GetButtonUp(name);
}

void Input::SetVirtualAxis(std::string name, float value) {
    if (auto* s = State()) s->SetVirtualAxis(std::move(name), value);
}
void Input::SetVirtualButton(std::string name, bool pressed) {
    if (auto* s = State()) s->SetVirtualButton(std::move(name), pressed);
}

}  // namespace engine
