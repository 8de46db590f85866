/*
 * Moves the camera in FixedUpdate, either along a detached flight or by the classic follow.
 * ClassicFollow places it with the yaw and height left by the step before, and ClassicRotate then
 * eases both for the next step, so their order matters. SetTarget primes this shared state. The
 * fade runs down in physics steps but is drawn in LateUpdate.
 */
#include "game/cameras/CameraMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "packages/vehicle/CarCamera.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

HT_REFLECT(CameraMove, engine::Component) {
    using M = CameraMove;
    type.Field("DistanceDefault", &M::DistanceDefault);
    type.Field("AngleDefault", &M::AngleDefault);
    type.Field("UpDefault", &M::UpDefault);
    type.Field("RightDefault", &M::RightDefault);
    type.Field("minAngle", &M::minAngle);
    type.Field("DynamicCam", &M::DynamicCam);
    type.Field("heightDamping", &M::heightDamping);
    type.Field("rotationDamping", &M::rotationDamping);
    type.Field("target", &M::target);
    type.Field("distance", &M::distance);
    type.Field("dezoom", &M::dezoom);
    type.Field("radiusCam", &M::radiusCam);
    type.Field("currentDistance", &M::currentDistance);
    type.Field("layerMask", &M::layerMask);
    type.Field("rotateView", &M::rotateView);
    type.Field("isRetourAngleNormal", &M::isRetourAngleNormal);
    type.Field("isRotation", &M::isRotation);
    type.Field("ModeAngle", &M::ModeAngle);
    type.Field("fadeTexture", &M::fadeTexture);
    type.Field("isFollowPitch", &M::isFollowPitch);
    type.Field("isDecroching", &M::isDecroching);
    type.Field("timeFade", &M::timeFade);
    type.Method("setResetView", &M::setResetView);
    type.Method("ChangeAngleCam", &M::ChangeAngleCam);
    type.Method("SetAngle", &M::SetAngle);
    type.Method("SetFade", &M::SetFade);
    type.Method("StopDecroche", &M::StopDecroche);
}

namespace {

// Maps an angle of 0 to 360 onto -180 to 180, so a pitch read as 350 counts as -10 and can be
// added to AngleDefault.
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

bool AllBelow(Vector3 v, float limit) {
    return Mathf::Abs(v.x) < limit && Mathf::Abs(v.y) < limit && Mathf::Abs(v.z) < limit;
}

}  // namespace

// The sine is set against a backward length of 1 before normalizing, so the real elevation is a
// little below the given pitch: 19 degrees gives about (0, 0.31, -0.95), some 18 degrees up.
Vector3 CameraMove::BackwardUp(float pitchDegrees) {
    return Vector3{0.0f, std::sin(pitchDegrees * Mathf::Deg2Rad), -1.0f}.normalized();
}

void CameraMove::Awake() {
    if (engine::Camera* main = engine::Camera::main()) main->nearClipPlane = kNearClip;
}

void CameraMove::Start() {
    // The distance must be set before SetTarget, which uses it to work out the starting height.
    distance = currentDistance = DistanceDefault;
    engine::Transform* found = nullptr;
    if (engine::GameObject* player = world().Find("Player")) found = &player->transform();
    Playertag = found;
    SetTarget(found);
    TakeCarCameraTarget();
}

// Restarts the follow with the view turned to the side, from where SwingBack brings it round. A
// null target still resets the view, but leaves position, height and yaw as they were.
void CameraMove::SetTarget(engine::Transform* newTarget) {
    target = newTarget;
    backwardUp = BackwardUp(AngleDefault);
    rotateView = {0.0f, kStartViewYaw, 0.0f};
    isRotation = true;
    velocity = Vector3::Zero();
    if (!target) return;
    const float yaw = target->eulerAngles().y;
    targetPosition = target->position() + Vector3::Up() * UpDefault;
    normalCam =
        targetPosition +
        (Quaternion::Euler(rotateView.x, yaw + rotateView.y, rotateView.z) * backwardUp) * distance;
    // Height and yaw start at their final values, so the first steps show no lag. With the
    // defaults the camera starts about 3 + 0.31 * 9 = 5.8 m above the target.
    currentHeight = normalCam.y;
    currentRotationAngle = yaw;
}

// On the vehicle camera the car comes from the chase camera, which the game points at it.
void CameraMove::TakeCarCameraTarget() {
    const CarCamera* chase = gameObject().GetComponent<CarCamera>();
    const engine::GameObject* car = chase ? chase->followed() : nullptr;
    // Runs every physics step, so SetTarget is called only when the car differs; otherwise the
    // side view would restart each step.
    if (car && &car->transform() != target)
        SetTarget(const_cast<engine::Transform*>(&car->transform()));
}

bool CameraMove::CinematicShown() const {
    const CarCamera* chase = gameObject().GetComponent<CarCamera>();
    return chase && chase->cameraMode == CarCameraMode::Cinematic;
}

void CameraMove::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    TakeCarCameraTarget();
    // The chase camera is enabled just for its cinematic view, so the two components don't both
    // place the camera.
    if (CarCamera* chase = gameObject().GetComponent<CarCamera>())
        chase->SetEnabled(CinematicShown());
    // A detached flight takes priority over the follow. After 25 s, at 12.5 times decrocheDir from
    // its start, the position holds, but the camera stays detached until StopDecroche.
    if (isDecroching) {
        distDecroching += dt;
        if (distDecroching < kDetachedSeconds)
            decrochePos += decrocheDir * dt * kDetachedSpeedFactor;
        transform().SetPosition(decrochePos);
        transform().LookAt(decrocheView);
    } else if (ModeAngle == 0 && target && !CinematicShown()) {
        ClassicFollow(dt);
        ClassicRotate();
    }
    // From π/2 at 1.4 per second the fade lasts about 1.1 s.
    if (timeFade > 0.0f) timeFade = Mathf::Max(0.0f, timeFade - dt * kFadeSpeed);
}

void CameraMove::SwingBack(float dt) {
    if (!isRetourAngleNormal || !isRotation) return;
    // SmoothDamp slows down as it nears zero, so the last tenth of a degree is cut off and the
    // swing ends until setRotate or SetTarget starts it again.
    if (AllBelow(rotateView, 0.1f)) {
        rotateView = Vector3::Zero();
        isRotation = false;
        return;
    }
    rotateView = Vector3::SmoothDamp(rotateView, Vector3::Zero(), velocity, kSwingBackTime,
                                     kSwingBackMaxSpeed, dt);
}

void CameraMove::ClassicFollow(float dt) {
    SwingBack(dt);
    // With isFollowPitch on, the arm is rebuilt from the target's own pitch each step, on top of
    // AngleDefault.
    if (isFollowPitch) backwardUp = BackwardUp(Signed(target->eulerAngles().x) + AngleDefault);
    currentRotation =
        Quaternion::Euler(rotateView.x, currentRotationAngle + rotateView.y, rotateView.z);
    direction = currentRotation * backwardUp;
    targetPosition =
        target->position() + Vector3::Up() * UpDefault + target->right() * RightDefault;
    distanceFromheli = distance;
    // Only x and z come from the arm; the height is the eased one, which gives the vertical lag.
    normalCam = {targetPosition.x + direction.x * distance, currentHeight,
                 targetPosition.z + direction.z * distance};
    newDirection = (normalCam - targetPosition).normalized();

    // A nearer obstacle takes effect at once, a farther one gradually. With a step of 0.02 s and
    // dezoom 2.5, a hit at 4 m pulls the camera from 9 to 4; if the hit then moves to 6, the next
    // step gives 4.05.
    const float ease = dezoom * dt;
    if (engine::Physics::SphereCast(targetPosition, radiusCam, newDirection, hit, distanceFromheli,
                                    layerMask, engine::QueryTriggerInteraction::Ignore)) {
        if (hit.distance > currentDistance + ease)
            currentDistance += ease;  // the obstacle moved away: ease back out
        else
            currentDistance = hit.distance;
    } else if (currentDistance >= distanceFromheli) {
        // Free view at full distance: normalCam is used as it is, because the lagging height can
        // make its true distance from the target differ from `distance`.
        Place(normalCam);
        return;
    } else {
        currentDistance = Mathf::Min(currentDistance + ease, distanceFromheli);
    }
    Place(targetPosition + newDirection * currentDistance);
}

// Computes the height the arm would have without lag, then moves currentHeight and the yaw towards
// it and the target's heading.
void CameraMove::ClassicRotate() {
    currentRotation =
        Quaternion::Euler(rotateView.x, currentRotationAngle + rotateView.y, rotateView.z);
    direction = currentRotation * backwardUp;
    normalCam = targetPosition + direction * distance;
    const float targetYaw = target->eulerAngles().y;
    if (DynamicCam) {
        // The damping values are shares per physics step. LerpAngle takes the short way across
        // 0/360; at 0.13, a heading 90 degrees off closes by 11.7 degrees in the first step.
        currentRotationAngle = Mathf::LerpAngle(currentRotationAngle, targetYaw, rotationDamping);
        currentHeight = Mathf::Lerp(currentHeight, normalCam.y, heightDamping);
    } else {
        currentRotationAngle = targetYaw;
        currentHeight = normalCam.y;
    }
}

void CameraMove::Place(Vector3 position) {
    transform().SetPosition(position);
    transform().LookAt(targetPosition);
}

// Adds to the view instead of replacing it. The lower limit on x holds in the classic mode only,
// and setting isRotation lets SwingBack undo the turn.
void CameraMove::setRotate(Vector3 rotate) {
    rotateView += rotate;
    if (ModeAngle == 0 && rotateView.x < minAngle) rotateView.x = minAngle;
    isRotation = true;
}

void CameraMove::SetAngle(float angleY) {
    AngleDefault = angleY;
    backwardUp = BackwardUp(angleY);
}

// The mode is stored before the checks, so a value other than 0 stops the follow even if it is out
// of range; modes 0 to 2 also set the lens.
void CameraMove::ChangeAngleCam(int mode) {
    ModeAngle = mode;
    engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
    if (!camera || mode < 0 || mode > 2) return;
    camera->nearClipPlane = mode == 1 ? kInteriorNearClip : kNearClip;
    camera->fieldOfView = kFieldOfView;
}

// The clock distDecroching counts seconds and must restart at 0, or a second flight would begin
// partly or wholly used up.
void CameraMove::DecrocheAndGo(Vector3 pos, Vector3 view, Vector3 Direction) {
    isDecroching = true;
    decrochePos = pos;
    decrocheView = view;
    decrocheDir = Direction;
    distDecroching = 0.0f;
    timeFade = kFadePhase;
}

void CameraMove::StopDecroche(bool fade) {
    isDecroching = false;
    if (fade) timeFade = kFadePhase;
}

// Opacity falls from 1 at π/2 along a sine, slowly at first: half the phase still gives about
// 0.71.
float CameraMove::fadeOpacity() const {
    return timeFade > 0.0f ? std::sin(timeFade) : 0.0f;
}

void CameraMove::LateUpdate() {
    DrawFade();
}

void CameraMove::DrawFade() {
    if (!fadeTexture) return;
    const bool shown = timeFade > 0.0f;
    // The image object is switched only when its state changes, and stays inactive while no fade
    // runs.
    if (fadeTexture->gameObject().activeSelf() != shown) fadeTexture->gameObject().SetActive(shown);
    fadeTexture->color = engine::Color{1.0f, 1.0f, 1.0f, fadeOpacity()};
}
