#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

// What the player asks the walking character to do this frame: the input record that on-screen
// controls write (through the setters) and that ThirdPersonController reads. The button flags
// stay set until released or consumed: the controller consumes jump, the game's throw and
// phone handlers consume throwBall and sitOnBike.
//
// With readDeviceInput on (the windowed game), the keyboard and mouse also feed it every frame:
// A/D/W/S and the arrows move, the mouse looks, Space jumps and Shift sprints. A device only
// writes while it is in use, so on-screen controls keep working alongside.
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

    // Whether the device was writing in the previous frame, so that letting go clears once.
    bool deviceMoving_ = false;
    bool deviceLooking_ = false;
    bool deviceSprinting_ = false;
};
