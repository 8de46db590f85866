/*
 * Drives a walking character by setting its rigid body's velocity in each physics step. Callers
 * leave requests (SetMoveVelocity, Jump) that FixedUpdate combines with a vertical speed worked
 * out by VerticalSpeed from ground probes. grounded_ carries over between steps and decides
 * whether the next one follows the ground or falls. The body's own velocity is read back each
 * time, so collisions feed into the next result.
 */
#include "packages/character/CharacterMotor.h"

#include <algorithm>
#include <array>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/reflection/Reflect.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Inside the capsule's bottom sphere, so the outer probes find a step before the middle does.
constexpr float kProbeSpread = 0.7f;
// How far above the ground the feet may be and still count as standing.
constexpr float kStandingTolerance = 0.05f;

}  // namespace

void CharacterMotor::Awake() {
    EnsureBody();
}

// Also runs in each FixedUpdate, so changes to radius, height, stepOffset or mass take effect at
// the next step, and outside changes to the settings made in ApplyShape are overwritten.
void CharacterMotor::EnsureBody() {
    if (!capsule_) capsule_ = GetComponent<engine::CapsuleCollider>();
    if (!capsule_) capsule_ = &gameObject().AddComponent<engine::CapsuleCollider>();
    if (!body_) body_ = GetComponent<engine::Rigidbody>();
    if (!body_) body_ = &gameObject().AddComponent<engine::Rigidbody>();
    ApplyShape();
}

void CharacterMotor::ApplyShape() {
    // Frictionless, so walls slow a sliding character as little as possible.
    capsule_->friction = 0.0f;
    capsule_->direction = 1;
    capsule_->radius = radius;
    // With the defaults the capsule is 1.5 high and centred at 1.05, spanning 0.3 to 1.8 above the
    // feet. The lower limit of two radii leaves room for both round ends.
    capsule_->height = Mathf::Max(height - stepOffset, 2.0f * radius);
    capsule_->center = {0.0f, stepOffset + capsule_->height * 0.5f, 0.0f};
    body_->mass = mass;
    // VerticalSpeed adds gravity itself; the world's would come on top of it.
    body_->useGravity = false;
    body_->isKinematic = false;
    body_->constraints = engine::kFreezeRotation;
}

void CharacterMotor::SetMoveVelocity(Vector3 velocity) {
    moveVelocity_ = {velocity.x, 0.0f, velocity.z};
}

// The request lasts until the next physics step and is then dropped, so a jump asked for in
// mid-air is not saved for the landing. The result reflects the last step's ground check.
bool CharacterMotor::Jump() {
    jumpRequested_ = true;
    return grounded_;
}

void CharacterMotor::SetFacing(Quaternion rotation) {
    Vector3 forward = rotation * Vector3::Forward();
    forward.y = 0.0f;
    // A direction straight up or down has no heading, so the facing stays as it was.
    if (forward.sqrMagnitude() < Mathf::Epsilon) return;
    if (body_)
        body_->MoveRotation(Quaternion::LookRotation(forward));
    else
        transform().SetRotation(Quaternion::LookRotation(forward));
}

void CharacterMotor::Move(Vector3 move, bool crouch, bool jump) {
    // Clamping shortens long input but keeps partial input: (3, 0, 4) becomes (0.6, 0, 0.8), while
    // a length of 0.5 still walks at half speed. Zero input stops the character and keeps its
    // facing.
    Vector3 flat = Vector3::ClampMagnitude({move.x, 0.0f, move.z}, 1.0f);
    float speed = moveSpeed * (crouch ? crouchSpeedFactor : 1.0f);
    SetMoveVelocity(flat * speed);
    if (flat.sqrMagnitude() > Mathf::Epsilon) {
        Quaternion wanted = Quaternion::LookRotation(flat);
        SetFacing(Quaternion::RotateTowards(transform().rotation(), wanted,
                                            turnSpeed * engine::Time::deltaTime()));
    }
    if (jump) Jump();
}

Vector3 CharacterMotor::velocity() const {
    return body_ ? body_->velocity() : Vector3::Zero();
}

void CharacterMotor::FixedUpdate() {
    EnsureBody();
    float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    Vector3 feet = transform().position();
    float vertical = VerticalSpeed(feet, dt);
    body_->SetVelocity({moveVelocity_.x, vertical, moveVelocity_.z});
    // Cleared after VerticalSpeed has read it, whether or not a jump came of it. The early return
    // above leaves the request waiting.
    jumpRequested_ = false;
}

// Standing: rise onto steps or follow the ground down; else fall, and land when the fall
// would reach the ground within this step.
float CharacterMotor::VerticalSpeed(Vector3 feet, float dt) {
    float vertical = body_->velocity().y;  // a ceiling or a push may have changed it
    if (grounded_ && jumpRequested_) {
        grounded_ = false;
        // The take-off speed that just reaches jumpHeight: sqrt(2 * 15 * 1.2) is 6 m/s with the
        // defaults.
        return Mathf::Sqrt(2.0f * Mathf::Abs(gravity) * jumpHeight);
    }
    // Drops the upward speed left from rising onto a step; otherwise the test for vertical <= 0
    // below would take the character off the ground.
    if (grounded_) vertical = Mathf::Min(vertical, 0.0f);
    // At -10 m/s with dt 0.02 the fall is 10.3 * 0.02 = 0.206, so the probe reaches that far and
    // the landing is caught in this step.
    float fallThisStep = Mathf::Max(0.0f, -(vertical + gravity * dt) * dt);
    float reach = grounded_ ? groundSnapDistance : Mathf::Max(kStandingTolerance, fallThisStep);
    GroundHit ground = ProbeGround(feet, reach);
    // The speed test keeps a rising jump from being pulled back to ground that is still within
    // reach.
    grounded_ = ground.found && vertical <= 0.0f;
    if (!grounded_) return vertical + gravity * dt;
    float gap = feet.y - ground.height;  // negative on a step up
    // Closes the gap in one step: 0.1 above the ground with dt 0.02 gives -5 m/s. A step up of 0.3
    // would need 15 m/s and is held to climbSpeed; the way down has no such limit.
    return Mathf::Min(-gap / dt, climbSpeed);
}

// Casts one ray at the middle and four around it, and the highest accepted ground wins, so a
// single outer ray over a step is enough to lift the character. With the defaults the rays start
// 0.58 above the feet and stand 0.196 out.
CharacterMotor::GroundHit CharacterMotor::ProbeGround(Vector3 feet, float reachBelowFeet) const {
    float rise = stepOffset + radius;  // probes start inside the capsule's bottom sphere
    float length = rise + reachBelowFeet;
    float spread = radius * kProbeSpread;
    const std::array<Vector3, 5> offsets = {Vector3{0, 0, 0}, Vector3{spread, 0, 0},
                                            Vector3{-spread, 0, 0}, Vector3{0, 0, spread},
                                            Vector3{0, 0, -spread}};
    GroundHit best;
    for (const Vector3& offset : offsets) {
        float groundY = 0.0f;
        if (!ProbeOne(feet + offset + Vector3{0, rise, 0}, length, groundY)) continue;
        if (groundY > feet.y + stepOffset) continue;  // a ledge the capsule has to stop at
        if (!best.found || groundY > best.height) best = {true, groundY};
    }
    return best;
}

bool CharacterMotor::ProbeOne(Vector3 origin, float length, float& groundY) const {
    // A surface's upward normal component is the cosine of its slope, so 50 degrees requires at
    // least about 0.643.
    float minNormalY = Mathf::Cos(maxGroundSlope * Mathf::Deg2Rad);
    auto hits = engine::Physics::RaycastAll(origin, Vector3::Down(), length, groundLayers,
                                            engine::QueryTriggerInteraction::Ignore);
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider || IsSelf(*hit.collider)) continue;
        // The first surface that is not the character's own decides: a steep face fails the probe
        // instead of being looked through to ground beneath it. This relies on hits ordered
        // nearest first.
        if (hit.normal.y < minNormalY) return false;
        groundY = hit.point.y;
        return true;
    }
    return false;
}

// The body test covers colliders attached to this body, the hierarchy test those under this object
// that have another body or none.
bool CharacterMotor::IsSelf(const engine::Collider& collider) const {
    return (body_ && collider.attachedRigidbody() == body_) ||
           collider.transform().IsChildOf(transform());
}

// Registers the tuning values by name; ground state, pending requests and component pointers are
// left out, being set while running.
HT_REFLECT(CharacterMotor, engine::Component) {
    type.Field("radius", &CharacterMotor::radius);
    type.Field("height", &CharacterMotor::height);
    type.Field("stepOffset", &CharacterMotor::stepOffset);
    type.Field("mass", &CharacterMotor::mass);
    type.Field("groundLayers", &CharacterMotor::groundLayers);
    type.Field("gravity", &CharacterMotor::gravity);
    type.Field("jumpHeight", &CharacterMotor::jumpHeight);
    type.Field("groundSnapDistance", &CharacterMotor::groundSnapDistance);
    type.Field("climbSpeed", &CharacterMotor::climbSpeed);
    type.Field("maxGroundSlope", &CharacterMotor::maxGroundSlope);
    type.Field("moveSpeed", &CharacterMotor::moveSpeed);
    type.Field("turnSpeed", &CharacterMotor::turnSpeed);
    type.Field("crouchSpeedFactor", &CharacterMotor::crouchSpeedFactor);
}
