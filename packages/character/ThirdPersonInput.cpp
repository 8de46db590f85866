#include "packages/character/ThirdPersonInput.h"

#include "engine/input/Input.h"
#include "engine/reflection/Reflect.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector2;

namespace {

// Writes `value` while the device is active and clears `target` once when it goes idle.
template <class T>
void FeedFromDevice(T& target, const T& value, bool active, bool& wasActive) {
    if (active) {
        target = value;
    } else if (wasActive) {
        target = T{};
    }
    wasActive = active;
}

}  // namespace

void ThirdPersonInput::Update() {
    if (!readDeviceInput) return;
    ReadMove();
    ReadLook();
    ReadButtons();
}

void ThirdPersonInput::ReadMove() {
    Vector2 keys{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
    keys = Vector2::ClampMagnitude(keys, 1.0f);
    FeedFromDevice(move, keys, keys != Vector2::Zero(), deviceMoving_);
}

void ThirdPersonInput::ReadLook() {
    Vector2 mouse{Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")};
    mouse *= mouseLookScale;
    FeedFromDevice(look, mouse, mouse != Vector2::Zero(), deviceLooking_);
}

void ThirdPersonInput::ReadButtons() {
    // Only the press edge jumps, so that holding Space does not jump again on landing.
    if (Input::GetKeyDown(KeyCode::Space)) jump = true;
    if (Input::GetKeyUp(KeyCode::Space)) jump = false;
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    FeedFromDevice(sprint, true, shift, deviceSprinting_);
}

HT_REFLECT(ThirdPersonInput, engine::Component) {
    type.Field("move", &ThirdPersonInput::move);
    type.Field("look", &ThirdPersonInput::look);
    type.Field("jump", &ThirdPersonInput::jump);
    type.Field("sprint", &ThirdPersonInput::sprint);
    type.Field("throw", &ThirdPersonInput::throwBall);
    type.Field("sitOnBike", &ThirdPersonInput::sitOnBike);
    type.Field("readDeviceInput", &ThirdPersonInput::readDeviceInput);
    type.Field("mouseLookScale", &ThirdPersonInput::mouseLookScale);
    type.Method("JumpInput", &ThirdPersonInput::JumpInput);
    type.Method("SprintInput", &ThirdPersonInput::SprintInput);
    type.Method("ThrowInput", &ThirdPersonInput::ThrowInput);
    type.Method("SitOnBikeInput", &ThirdPersonInput::SitOnBikeInput);
}
