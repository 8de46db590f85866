/*
 * Moves a camera around a followed point in two stages: wanted values (yaw, pitch, the target's
 * position) and smoothed ones that chase them. Each LateUpdate gathers look input, then Orbit
 * updates the angles, Follow the pivot and distance, and Place writes the transform. That order
 * matters, since Follow needs the new angles and Place needs all of them. Snap skips the smoothing
 * by setting the smoothed values to the wanted ones.
 */
#include "packages/camerarig/OrbitCameraRig.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void OrbitCameraRig::Start() {
    if (startBehindTarget && followTarget) yaw = followTarget->eulerAngles().y;
    Snap();
}

void OrbitCameraRig::SetTargets(engine::Transform* follow, engine::Transform* lookAt) {
    followTarget = follow;
    lookAtTarget = lookAt;
    // Must precede Snap, which copies yaw into the smoothed angle.
    if (startBehindTarget && followTarget) yaw = followTarget->eulerAngles().y;
    Snap();
}

// Without a follow target nothing changes and placed_ keeps its value, so a rig that starts
// without one snaps in the first LateUpdate that has a target.
void OrbitCameraRig::Snap() {
    if (!followTarget) return;
    pitch = Mathf::Clamp(pitch, minPitch, maxPitch);
    pivot_ = followTarget->position() + Vector3{0.0f, height, 0.0f};
    // Clearing the velocities stops motion from before the snap from carrying the camera past its
    // new pose.
    pivotVelocity_ = Vector3::Zero();
    smoothYaw_ = yaw;
    smoothPitch_ = pitch;
    yawVelocity_ = pitchVelocity_ = distanceVelocity_ = 0.0f;
    Vector3 back = Quaternion::Euler(pitch, yaw, 0.0f) * Vector3::Back();
    currentDistance_ = ClearDistance(pivot_, back);
    Place();
    placed_ = true;
}

void OrbitCameraRig::LateUpdate() {
    Vector2 look = ReadLook() + lookInput_;
    // Cleared before the early returns, so that input does not pile up while there is no target or
    // time stands still and then swing the camera at once.
    lookInput_ = Vector2::Zero();
    if (!followTarget) return;
    if (!placed_) {
        Snap();
        return;
    }
    float dt = engine::Time::deltaTime();
    if (dt <= 0.0f) return;
    Orbit(look, dt);
    Follow(dt);
    Place();
}

Vector2 OrbitCameraRig::ReadLook() const {
    const auto* input = world().FindService<engine::InputState>();
    auto axis = [input](const std::string& name) {
        // Reading an axis nobody publishes would log a warning every session.
        if (name.empty() || !input || !input->HasAxis(name)) return 0.0f;
        return engine::Input::GetAxis(name);
    };
    return {axis(lookAxisX), axis(lookAxisY)};
}

void OrbitCameraRig::Orbit(Vector2 look, float dt) {
    // With look.x 1, a speed of 150 and dt 0.02 the yaw grows by 3 degrees, so 359 wraps to 2.
    yaw = Mathf::Repeat(yaw + look.x * yawSpeed * dt, 360.0f);
    float up = invertPitch ? -look.y : look.y;
    // Looking up lowers the pitch: from 15, full input at speed 100 and dt 0.02 gives 13.
    pitch = Mathf::Clamp(pitch - up * pitchSpeed * dt, minPitch, maxPitch);
    // Yaw needs the angle version because it wraps: from 359 to 2 it turns 3 degrees on, not 357
    // back. Pitch is clamped and does not wrap.
    smoothYaw_ = Mathf::SmoothDampAngle(smoothYaw_, yaw, yawVelocity_, rotationSmoothTime, dt);
    smoothPitch_ = Mathf::SmoothDamp(smoothPitch_, pitch, pitchVelocity_, rotationSmoothTime, dt);
}

// Pulling in is immediate so that no wall ever hides the target; going back out is eased.
void OrbitCameraRig::Follow(float dt) {
    Vector3 wanted = followTarget->position() + Vector3{0.0f, height, 0.0f};
    pivot_ = Vector3::SmoothDamp(pivot_, wanted, pivotVelocity_, followSmoothTime, dt);
    Vector3 back = Quaternion::Euler(smoothPitch_, smoothYaw_, 0.0f) * Vector3::Back();
    float clear = ClearDistance(pivot_, back);
    // At distance 4, a wall that leaves 1.5 clear sets 1.5 in this frame. The zeroed velocity lets
    // the later way out start from rest.
    if (clear < currentDistance_) {
        currentDistance_ = clear;
        distanceVelocity_ = 0.0f;
    } else {
        currentDistance_ =
            Mathf::SmoothDamp(currentDistance_, clear, distanceVelocity_, distanceSmoothTime, dt);
    }
}

// Returns how far the camera may sit from `from` along `back`, at least minDistance even when an
// obstacle is nearer. The sphere's hit distance is used as it is, while the thin ray's has
// collisionRadius taken off: a wall at 2.0 gives 1.8, and one at 0.4 gives 0.2, raised to 0.5.
float OrbitCameraRig::ClearDistance(Vector3 from, Vector3 back) const {
    engine::RaycastHit hit;
    float clear = distance;
    if (engine::Physics::SphereCast(from, collisionRadius, back, hit, distance, collisionLayers,
                                    engine::QueryTriggerInteraction::Ignore)) {
        if (hit.collider && !IsFollowed(*hit.collider))
            return Mathf::Max(minDistance, hit.distance);
        // The sweep started inside the followed body: fall back to a thin ray that skips it.
        for (const engine::RaycastHit& ray : engine::Physics::RaycastAll(
                 from, back, distance, collisionLayers, engine::QueryTriggerInteraction::Ignore)) {
            // Stopping at the first foreign hit relies on the hits being ordered nearest first.
            if (!ray.collider || IsFollowed(*ray.collider)) continue;
            clear = ray.distance - collisionRadius;
            break;
        }
    }
    return Mathf::Clamp(clear, minDistance, distance);
}

// Tests the body's object as well as the collider's own, so a collider counts as followed if
// either belongs under the target.
bool OrbitCameraRig::IsFollowed(const engine::Collider& collider) const {
    if (!followTarget) return false;
    const engine::Rigidbody* body = collider.attachedRigidbody();
    const engine::Transform& owner = body ? body->transform() : collider.transform();
    return owner.IsChildOf(*followTarget) || collider.transform().IsChildOf(*followTarget);
}

void OrbitCameraRig::Place() {
    Quaternion orbit = Quaternion::Euler(smoothPitch_, smoothYaw_, 0.0f);
    Vector3 position = pivot_ + orbit * Vector3::Back() * currentDistance_;
    Vector3 lookAt = lookAtTarget ? lookAtTarget->position() : pivot_;
    Vector3 view = lookAt - position;
    // With the look-at point practically at the camera there is no direction to look in, so the
    // orbit's own rotation is used.
    Quaternion rotation =
        view.sqrMagnitude() > Mathf::Epsilon ? Quaternion::LookRotation(view) : orbit;
    transform().SetPositionAndRotation(position, rotation);
}

// Registers the public settings under their names as text. The smoothed state is left out, as Snap
// rebuilds it from these.
HT_REFLECT(OrbitCameraRig, engine::Component) {
    type.Field("followTarget", &OrbitCameraRig::followTarget);
    type.Field("lookAtTarget", &OrbitCameraRig::lookAtTarget);
    type.Field("distance", &OrbitCameraRig::distance);
    type.Field("height", &OrbitCameraRig::height);
    type.Field("yaw", &OrbitCameraRig::yaw);
    type.Field("pitch", &OrbitCameraRig::pitch);
    type.Field("minPitch", &OrbitCameraRig::minPitch);
    type.Field("maxPitch", &OrbitCameraRig::maxPitch);
    type.Field("yawSpeed", &OrbitCameraRig::yawSpeed);
    type.Field("pitchSpeed", &OrbitCameraRig::pitchSpeed);
    type.Field("invertPitch", &OrbitCameraRig::invertPitch);
    type.Field("lookAxisX", &OrbitCameraRig::lookAxisX);
    type.Field("lookAxisY", &OrbitCameraRig::lookAxisY);
    type.Field("startBehindTarget", &OrbitCameraRig::startBehindTarget);
    type.Field("followSmoothTime", &OrbitCameraRig::followSmoothTime);
    type.Field("rotationSmoothTime", &OrbitCameraRig::rotationSmoothTime);
    type.Field("distanceSmoothTime", &OrbitCameraRig::distanceSmoothTime);
    type.Field("collisionLayers", &OrbitCameraRig::collisionLayers);
    type.Field("collisionRadius", &OrbitCameraRig::collisionRadius);
    type.Field("minDistance", &OrbitCameraRig::minDistance);
}
