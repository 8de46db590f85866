/*
 * Keeps wanted angles (x, y) apart from the damped ones (xSmooth, ySmooth) that are drawn. Each
 * LateUpdate turns the wanted angles by the input, limits the pitch, damps angles and distance
 * into a rotation, damps the point looked at, and lets Place put the camera behind it. That order
 * matters, since each step reads what the one before wrote. Start and SetTarget skip the damping
 * through Snap.
 */
#include "game/cameras/PlayerCamera_New.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/reflection/Reflect.h"
#include "game/player/ZVK_GameControl.h"

using engine::Mathf;
using engine::Vector3;

HT_REFLECT(PlayerCamera_New, engine::Component) {
    using M = PlayerCamera_New;
    type.Field("target", &M::target);
    type.Field("lineOfSightMask", &M::lineOfSightMask);
    type.Field("smoothTime", &M::smoothTime);
    type.Field("smoothRotate", &M::smoothRotate);
    type.Field("xSpeed", &M::xSpeed);
    type.Field("ySpeed", &M::ySpeed);
    type.Field("yMinLimit", &M::yMinLimit);
    type.Field("yMaxLimit", &M::yMaxLimit);
    type.Field("cameraDistance", &M::cameraDistance);
    type.Field("targetOffset", &M::targetOffset);
    type.Field("visibleMouseCursor", &M::visibleMouseCursor);
    type.Field("startBehindTarget", &M::startBehindTarget);
    type.Field("lookAxisX", &M::lookAxisX);
    type.Field("lookAxisY", &M::lookAxisY);
    type.Field("x", &M::x);
    type.Field("y", &M::y);
    type.Field("xSmooth", &M::xSmooth);
    type.Field("ySmooth", &M::ySmooth);
    type.Field("distance", &M::distance);
    type.Field("targetPos", &M::targetPos);
}

// It starts at its wanted angles, behind the target, so the first frames do not swing in.
void PlayerCamera_New::Start() {
    y = Mathf::Clamp(y, yMinLimit, yMaxLimit);
    if (startBehindTarget && target) x = target->eulerAngles().y;
    xSmooth = x;
    ySmooth = y;
    Snap();
}

void PlayerCamera_New::SetTarget(engine::Transform* newTarget) {
    target = newTarget;
    if (!target) return;
    // Setting both yaw values leaves nothing to damp; the pitch carries over from the previous
    // target.
    x = xSmooth = target->eulerAngles().y;
    ySmooth = y;
    Snap();
}

void PlayerCamera_New::Snap() {
    // Speeds left over from earlier damping would push the camera off its snapped pose in the next
    // frames. Callers set xSmooth and ySmooth first, as the rotation is built from them.
    xVelocity = yVelocity = zVelocity = distanceVelocity = 0.0f;
    targetPos = {0.0f, targetOffset.y, 0.0f};
    posVelocity = Vector3::Zero();
    distance = cameraDistance + Mathf::Clamp(y / kDegreesPerUnit, -100.0f, 0.0f);
    rotation = engine::Quaternion::Euler(ySmooth, xSmooth, zSmooth);
    if (target) Place();
}

void PlayerCamera_New::LateUpdate() {
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    Turn(dt);
    ClampPitch();
    Damp(dt);

    // The right axis is still last frame's, because Place sets the new rotation only afterwards.
    const Vector3 side = transform().right() * Mathf::Clamp(xSmooth2, -0.4f, 0.4f);
    const Vector3 lookOffset{0.0f, targetOffset.y - Mathf::Clamp(ySmooth2, -0.2f, 0.2f), 0.0f};
    targetPos = Vector3::SmoothDamp(targetPos, side + lookOffset, posVelocity, smoothRotate, dt);

    Place();
}

void PlayerCamera_New::Place() {
    const Vector3 back = rotation * Vector3::Back();
    const Vector3 lookAt = target->position() + targetPos;
    sightDistance_ = LineOfSight(lookAt, back);
    // The rotation must be set before TransformDirection, which would otherwise use the old axes.
    transform().SetRotation(rotation);
    // The 0.1 forward moves the camera a little towards the target, off the surface the sight ray
    // hit.
    const Vector3 own = transform().TransformDirection({targetOffset.x, 0.0f, 0.1f});
    transform().SetPosition(lookAt + own + back * sightDistance_);
}

bool PlayerCamera_New::TouchMode() const {
    const ZVK_GameControl* control = ZVK_GameControl::manager;
    return control && control->controlMode == ZVK_GameControl::ControlMode::touch;
}

// The angles move by a fixed step per frame and axis unit, as the look pad has always felt.
void PlayerCamera_New::Turn(float dt) {
    engine::Vector2 look = lookInput_;
    // Input is used up once read; otherwise one mouse move would go on turning the camera.
    lookInput_ = engine::Vector2::Zero();
    if (TouchMode()) {
        const float axisX = engine::Input::GetAxis(lookAxisX);
        const float axisY = engine::Input::GetAxis(lookAxisY);
        look += engine::Vector2{axisX, axisY};
        // A full axis of 1 aims for an offset of 0.2.
        xSmooth2 =
            Mathf::SmoothDamp(xSmooth2, axisX / 5.0f, xSmooth2Velocity, kLookOffsetDamping, dt);
        ySmooth2 =
            Mathf::SmoothDamp(ySmooth2, axisY / 5.0f, ySmooth2Velocity, kLookOffsetDamping, dt);
    }
    // At xSpeed 150 a full axis turns 150 * 0.02 = 3 degrees in a frame.
    x += look.x * xSpeed * kAxisStep;
    y -= look.y * ySpeed * kAxisStep;
}

void PlayerCamera_New::ClampPitch() {
    // One turn is taken off before the limits apply, so -370 becomes -10 instead of sticking at
    // yMinLimit.
    if (y < -360.0f) y += 360.0f;
    if (y > 360.0f) y -= 360.0f;
    y = Mathf::Clamp(y, yMinLimit, yMaxLimit);
}

// Looking up (negative pitch) brings it closer; looking down keeps the full distance.
void PlayerCamera_New::Damp(float dt) {
    // A pitch of -40 gives 2.5 - 40 / 30, about 1.17; a positive pitch clamps to 0 and leaves 2.5.
    const float wanted = cameraDistance + Mathf::Clamp(y / kDegreesPerUnit, -100.0f, 0.0f);
    distance = Mathf::SmoothDamp(distance, wanted, distanceVelocity, kDistanceDamping, dt);
    // The yaw is not wrapped, so x and xSmooth pass 360 together and plain damping meets no seam.
    xSmooth = Mathf::SmoothDamp(xSmooth, x, xVelocity, smoothTime, dt);
    ySmooth = Mathf::SmoothDamp(ySmooth, y, yVelocity, smoothTime, dt);
    zSmooth = Mathf::SmoothDamp(zSmooth, 0.0f, zVelocity, smoothTime, dt);
    rotation = engine::Quaternion::Euler(ySmooth, xSmooth, zSmooth);
}

float PlayerCamera_New::LineOfSight(Vector3 from, Vector3 back) const {
    engine::RaycastHit hit;
    // An empty mask skips the ray, and the ray is only as long as the damped distance, so
    // obstacles farther back do not count.
    if (lineOfSightMask != 0 && engine::Physics::Raycast(from, back, hit, distance, lineOfSightMask,
                                                         engine::QueryTriggerInteraction::Ignore))
        return hit.distance;
    return distance;
}
