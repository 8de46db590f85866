#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/waiting/Routine.h"

class CarControlButton;
class ThirdPersonInput;
class VirtualJoystick;

// Bridges the on-screen stick, look pad and buttons to the walking character's input record.
// It follows the level manager's current character; Setplayer re-reads it after a swap.
// Buttons call the handlers from their click lists; the stick, the look pad and the held
// sprint button, when set, are read after every frame's updates and passed on whenever they change.
class UICanvasControllerInput : public engine::Component {
  public:
    static constexpr int kAdvertBreakMs = 1000;
    static constexpr float kLoadInterSeconds = 2.0f;

    // The current character's input record; the scene may set it, binding replaces it.
    ThirdPersonInput* input = nullptr;
    VirtualJoystick* moveStick = nullptr;
    VirtualJoystick* lookPad = nullptr;
    CarControlButton* sprintButton = nullptr;

    void OnEnable() override;
    void LateUpdate() override;

    void VirtualMoveInput(engine::Vector2 virtualMoveDirection);
    void VirtualLookInput(engine::Vector2 virtualLookDirection);
    void VirtualJumpInput(bool virtualJumpState);
    void VirtualSprintInput(bool virtualSprintState);
    void VirtualSitOnbikeInput(bool virtualSitState);
    // The throw button: an advert break first, then the throw flag. Each press runs its own.
    void ThrowInput(bool virtualThrowState);
    void Setplayer();
    void LoadInter();

  private:
    engine::Routine ThrowRoutine(bool virtualThrowState);
    void ForwardOnScreenControls();

    // What was last passed on from the stick, pad and sprint button, to pass on changes only.
    engine::Vector2 lastMove_;
    engine::Vector2 lastLook_;
    bool lastSprint_ = false;
};
