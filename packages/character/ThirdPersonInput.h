#pragma once

#include "engine/core/Component.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

// What the player asks the walking character to do this frame: the input record that on-screen
// controls write (through the setters) and that ThirdPersonController reads. The button flags
// stay set until released or consumed: the controller consumes jump, the game's throw and
// phone handlers consume throwBall and sitOnBike.
//
// With readDeviceInput on (the windowed game), the keyboard, mouse and gamepad also feed it
// every frame: A/D/W/S, the arrows and the left stick move; the mouse (always, or only while
// mouseLookButton is held) and the right stick look; jumpKey or jumpPad jumps and sprintKey or
// sprintPad sprints (the game may rebind them). A device only writes while it is in use, so
// on-screen controls keep working alongside.
class ThirdPersonInput : public engine::Component {
  public:
    engine::Vector2 move;  // x right, y forward, length up to 1
    engine::Vector2 look;  // x right, y up
    bool jump = false;
    bool sprint = false;
    bool throwBall = false;  // the throw flag; "throw" in scene data
    bool sitOnBike = false;  // opens the phone
    bool readDeviceInput = false;
    float mouseLookScale = 1.0f;  // look units per unit of the "Mouse X"/"Mouse Y" axes
    float stickLookScale = 1.0f;  // look units per unit of the right stick
    int mouseLookButton = -1;     // mouse button that must be held to look; -1 always looks
    engine::KeyCode jumpKey = engine::KeyCode::Space;
    engine::KeyCode sprintKey = engine::KeyCode::LeftShift;  // either Shift while it is a Shift
    engine::GamepadButton jumpPad = engine::GamepadButton::A;
    engine::GamepadButton sprintPad = engine::GamepadButton::LeftStick;

    void MoveInput(engine::Vector2 value) { move = value; }
    void LookInput(engine::Vector2 value) { look = value; }
    void JumpInput(bool pressed) { jump = pressed; }
    void SprintInput(bool pressed) { sprint = pressed; }
    void ThrowInput(bool pressed) { throwBall = pressed; }
    void SitOnBikeInput(bool pressed) { sitOnBike = pressed; }

    void Update() override;

  private:
    void ReadMove();
    void ReadLook();
    void ReadButtons();
    bool MouseLooking() const;

    // Whether the device was writing in the previous frame, so that letting go clears once.
    bool deviceMoving_ = false;
    bool deviceLooking_ = false;
    bool deviceSprinting_ = false;
};
