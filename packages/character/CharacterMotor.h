#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class CapsuleCollider;
class Collider;
class Rigidbody;
}  // namespace engine

// The physics body of a walking character: a capsule on a dynamic, upright rigid body whose
// velocity it sets every physics step. The object's origin is the feet. The capsule floats
// stepOffset above them, held there by a ground probe (rays down with groundLayers), so the
// character walks on any static collider, rides up steps lower than stepOffset, follows the
// ground down slopes and small drops, falls under its own gravity elsewhere, and is stopped
// or slid along by walls and buildings like any other body.
//
// Horizontal motion is asked for, vertical motion is the motor's own (ground, gravity, jump).
// Requests made between physics steps apply at the next one. Missing capsule and body are
// added on Awake; the motor owns their shape and settings.
class CharacterMotor : public engine::Component {
  public:
    float radius = 0.28f;
    float height = 1.8f;      // feet to top of the head
    float stepOffset = 0.3f;  // tallest step climbed; the capsule's gap above the feet
    float mass = 60.0f;
    int groundLayers = engine::LayerMask::kEverything;
    float gravity = -15.0f;  // m/s², the motor's own: the body ignores the world's
    float jumpHeight = 1.2f;
    float groundSnapDistance = 0.3f;  // drops up to this much are followed, not fallen down
    float climbSpeed = 4.0f;          // top vertical speed when rising onto a step, m/s
    float maxGroundSlope = 50.0f;     // degrees; steeper faces are not stood on
    // Move() only: its walking speed, turn rate and crouched share of the speed.
    float moveSpeed = 2.0f;
    float turnSpeed = 540.0f;  // degrees per second
    float crouchSpeedFactor = 0.5f;

    // World-space horizontal velocity (y is ignored) kept until changed.
    void SetMoveVelocity(engine::Vector3 velocity);
    engine::Vector3 moveVelocity() const { return moveVelocity_; }
    // Jumps at the next physics step if standing then; returns whether it stands now.
    bool Jump();
    // Faces the character (upright) this way from the next physics step.
    void SetFacing(engine::Quaternion rotation);
    // Walks along `move` (world space, length up to 1) at moveSpeed, turning towards it;
    // for callers that steer the motor directly every physics step.
    void Move(engine::Vector3 move, bool crouch, bool jump);

    bool isGrounded() const { return grounded_; }
    // The body's velocity after the last physics step (what the character really did).
    engine::Vector3 velocity() const;
    engine::Rigidbody* body() const { return body_; }
    engine::CapsuleCollider* capsule() const { return capsule_; }

    void Awake() override;
    void FixedUpdate() override;

  private:
    struct GroundHit {
        bool found = false;
        float height = 0.0f;  // world y of the highest ground under the probes
    };

    void EnsureBody();
    void ApplyShape();
    GroundHit ProbeGround(engine::Vector3 feet, float reachBelowFeet) const;
    bool ProbeOne(engine::Vector3 origin, float length, float& groundY) const;
    bool IsSelf(const engine::Collider& collider) const;
    float VerticalSpeed(engine::Vector3 feet, float deltaTime);

    engine::CapsuleCollider* capsule_ = nullptr;
    engine::Rigidbody* body_ = nullptr;
    engine::Vector3 moveVelocity_;
    bool grounded_ = false;
    bool jumpRequested_ = false;
};
