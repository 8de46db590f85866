#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class CharacterMotor;
class ThirdPersonInput;

// Walks, runs, turns and jumps a character from its ThirdPersonInput through its
// CharacterMotor (both on the same object; the motor is added when missing). Moves are
// relative to the camera's yaw: forward input walks away from the camera. The character turns
// smoothly towards the way it walks. A MoveSpeed of 0 freezes it (the game does this while
// its HUD is hidden), sprint included.
//
// It also turns CameraTarget, the point a camera follows, by the look input, and drives the
// Animator parameters "Speed", "MotionSpeed", "Grounded", "Jump" and "FreeFall" that the
// animator's controller declares.
class ThirdPersonController : public engine::Component {
  public:
    float MoveSpeed = 2.0f;      // walking, m/s
    float SprintSpeed = 5.0f;    // m/s; never slower than MoveSpeed
    float Acceleration = 20.0f;  // m/s² towards the wanted speed, up or down
    float RotationSmoothTime = 0.12f;
    float JumpCooldown = 0.2f;    // s standing after a landing before the next jump
    float FreeFallDelay = 0.15f;  // s in the air, not jumping, before "FreeFall"
    engine::Transform* CameraTarget = nullptr;
    // Whose yaw moves are relative to; the main camera when unset, world axes without one.
    engine::Transform* CameraTransform = nullptr;
    float LookSpeed = 120.0f;  // CameraTarget degrees per second per unit of look input
    float CameraPitchMin = -30.0f;
    float CameraPitchMax = 70.0f;

    // Speed along the ground the controller is asking for now.
    float speed() const { return speed_; }
    bool Grounded() const;
    CharacterMotor* motor() const { return motor_; }
    ThirdPersonInput* input() const { return input_; }

    void Awake() override;
    void Update() override;

  private:
    void Bind();
    float CameraYaw() const;
    void Walk(float dt);
    void Turn(float dt);
    void JumpAndFall(float dt);
    void TurnCameraTarget(float dt);
    void Animate();

    CharacterMotor* motor_ = nullptr;
    ThirdPersonInput* input_ = nullptr;
    engine::Animator* animator_ = nullptr;
    float speed_ = 0.0f;
    float inputMagnitude_ = 0.0f;
    float headingYaw_ = 0.0f;  // the way it walks
    float turnVelocity_ = 0.0f;
    bool headingSet_ = false;
    bool jumping_ = false;
    float cooldown_ = 0.0f;
    float airTime_ = 0.0f;
    float cameraYaw_ = 0.0f;
    float cameraPitch_ = 0.0f;
    bool cameraAnglesRead_ = false;
};
