/*
 * Merges keyboard, mouse and gamepad into the same fields that the setters write. Move, look and
 * sprint go through FeedFromDevice, which remembers per field whether the device wrote last frame
 * and leaves the field alone while the device stays idle. Jump works on press and release edges
 * instead, because its reader clears it.
 */
#include "packages/character/ThirdPersonInput.h"

#include "engine/input/Input.h"
#include "engine/reflection/Reflect.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

// Writes `value` while the device is active and clears `target` once when it goes idle.
template <class T>
void FeedFromDevice(T& target, const T& value, bool active, bool& wasActive) {
    // Keys held for three frames and then let go give three writes and one clear; after that, a
    // value from an on-screen control stays in place.
    if (active) {
        target = value;
    } else if (wasActive) {
        target = T{};
    }
    wasActive = active;
}

}  // namespace

void ThirdPersonInput::Update() {
    // With device reading off, the record belongs to the setters alone.
    if (!readDeviceInput) return;
    ReadMove();
    ReadLook();
    ReadButtons();
}

void ThirdPersonInput::ReadMove() {
    Vector2 keys{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    // Two keys at once give (1, 1), of length 1.41; clamping makes it about (0.71, 0.71), so
    // diagonals are no faster.
    keys = Vector2::ClampMagnitude(keys, 1.0f);
    FeedFromDevice(move, keys, keys != Vector2::Zero(), deviceMoving_);
}

bool ThirdPersonInput::MouseLooking() const {
    return mouseLookButton < 0 || Input::GetMouseButton(mouseLookButton);
}

void ThirdPersonInput::ReadLook() {
    // "Mouse X"/"Mouse Y" carry the right stick too; with the mouse not looking, only the stick.
    Vector2 value;
    // The scale goes with the branch: while the mouse looks, mouseLookScale multiplies the whole
    // axis.
    if (MouseLooking()) {
        value = Vector2{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")} * mouseLookScale;
    } else {
        value = Vector2{Input::GetGamepadAxis(GamepadAxis::RightX),
                        Input::GetGamepadAxis(GamepadAxis::RightY)} *
                stickLookScale;
    }
    FeedFromDevice(look, value, value != Vector2::Zero(), deviceLooking_);
}

namespace {

// A binding to one Shift accepts both. A key of None is not queried, which leaves the pad button
// as the only way to hold the action.
bool Held(KeyCode key, GamepadButton pad) {
    if (key == KeyCode::LeftShift || key == KeyCode::RightShift)
        return Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ||
               Input::GetGamepadButton(pad);
    return (key != KeyCode::None && Input::GetKey(key)) || Input::GetGamepadButton(pad);
}

}  // namespace

void ThirdPersonInput::ReadButtons() {
    // Only the press edge jumps, so that holding the key does not jump again on landing.
    if (Input::GetKeyDown(jumpKey) || Input::GetGamepadButtonDown(jumpPad)) jump = true;
    // Letting go withdraws a press that has not been consumed yet.
    if (Input::GetKeyUp(jumpKey) || Input::GetGamepadButtonUp(jumpPad)) jump = false;
    // The value is a constant true; the held state decides whether it is written, and going idle
    // resets it to false.
    FeedFromDevice(sprint, true, Held(sprintKey, sprintPad), deviceSprinting_);
}

// "throw" is a C++ keyword, so the member needs another name than the one registered. The key and
// pad bindings are not registered and are set from code.
HT_REFLECT(ThirdPersonInput, engine::Component) {
    type.Field("move", &ThirdPersonInput::move);
    type.Field("look", &ThirdPersonInput::look);
    type.Field("jump", &ThirdPersonInput::jump);
    type.Field("sprint", &ThirdPersonInput::sprint);
    type.Field("throw", &ThirdPersonInput::throwBall);
    type.Field("sitOnBike", &ThirdPersonInput::sitOnBike);
    type.Field("readDeviceInput", &ThirdPersonInput::readDeviceInput);
    type.Field("mouseLookScale", &ThirdPersonInput::mouseLookScale);
    type.Field("stickLookScale", &ThirdPersonInput::stickLookScale);
    type.Field("mouseLookButton", &ThirdPersonInput::mouseLookButton);
    type.Method("JumpInput", &ThirdPersonInput::JumpInput);
    type.Method("SprintInput", &ThirdPersonInput::SprintInput);
    type.Method("ThrowInput", &ThirdPersonInput::ThrowInput);
    type.Method("SitOnBikeInput", &ThirdPersonInput::SitOnBikeInput);
}
