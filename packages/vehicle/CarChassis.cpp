/*
 * Tilts the visible car body in response to acceleration. FixedUpdate derives the acceleration
 * from the change in the body's velocity, and Update eases pitch and roll towards it. Without a
 * Rigidbody above this object, both do nothing.
 */
#include "packages/vehicle/CarChassis.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"

using engine::Mathf;

void CarChassis::Awake() {
    // The lean is a pose of this object under the body; on the body itself it would fight
    // the simulation, so then it stays off.
    body_ = GetComponent<engine::Rigidbody>() ? nullptr : GetComponentInParent<engine::Rigidbody>();
}

void CarChassis::OnEnable() {
    // A velocity from before the pause would look like a sudden jolt, so the first step only
    // records one.
    hasVelocity_ = false;
}

void CarChassis::OnDisable() {
    pitch_ = roll_ = 0.0f;
    if (body_) transform().SetLocalRotation(engine::Quaternion::Identity());
}

void CarChassis::FixedUpdate() {
    if (!body_) return;
    engine::Vector3 velocity = body_->velocity();
    if (hasVelocity_) {
        engine::Vector3 acceleration = (velocity - lastVelocity_) / engine::Time::fixedDeltaTime();
        // Turned into the car's own axes, so z is along the car and x across it.
        localAcceleration_ = body_->transform().InverseTransformDirection(acceleration);
    }
    lastVelocity_ = velocity;
    hasVelocity_ = true;
}

void CarChassis::Update() {
    if (!body_) return;
    // A verticalLean of 2 at 5 m/s² forwards gives -1 degree, and braking tips it the other way.
    float pitchTarget =
        Mathf::Clamp(-localAcceleration_.z * verticalLean / 10.0f, -maxLean, maxLean);
    float rollTarget =
        Mathf::Clamp(localAcceleration_.x * horizontalLean / 10.0f, -maxLean, maxLean);
    float blend = 1.0f - std::exp(-leanResponse * engine::Time::deltaTime());
    pitch_ = Mathf::Lerp(pitch_, pitchTarget, blend);
    roll_ = Mathf::Lerp(roll_, rollTarget, blend);
    transform().SetLocalRotation(engine::Quaternion::Euler(pitch_, 0.0f, roll_));
}

HT_REFLECT(CarChassis, engine::Component) {
    type.Field("colliderParent", &CarChassis::colliderParent);
    type.Field("verticalLean", &CarChassis::verticalLean);
    type.Field("horizontalLean", &CarChassis::horizontalLean);
    type.Field("maxLean", &CarChassis::maxLean);
    type.Field("leanResponse", &CarChassis::leanResponse);
}
