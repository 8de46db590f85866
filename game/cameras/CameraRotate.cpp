/*
 * Runs a showroom orbit from two angles and a distance. Viewpoint methods glide xDeg, yDeg and
 * desiredDistance to preset values, while drags add to the same angles. Update settles isDragging
 * along with the zoom and fade; LateUpdate then either turns the angles into a rotation, eases to
 * the last one, or holds it, and finally sets the position from that rotation.
 */
#include "game/cameras/CameraRotate.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/CanvasGroup.h"
#include "game/cameras/CarAngale.h"
#include "game/frontend/ZVK_PlayerSelection.h"

HT_REFLECT(CameraRotate, engine::Component) {
    using M = CameraRotate;
    type.Field("targetObject", &M::targetObject);
    type.Field("CameraObject", &M::CameraObject);
    type.Field("targetOffset", &M::targetOffset);
    type.Field("averageDistance", &M::averageDistance);
    type.Field("maxDistance", &M::maxDistance);
    type.Field("minDistance", &M::minDistance);
    type.Field("xSpeed", &M::xSpeed);
    type.Field("ySpeed", &M::ySpeed);
    type.Field("yMinLimit", &M::yMinLimit);
    type.Field("yMaxLimit", &M::yMaxLimit);
    type.Field("_Canvas", &M::_Canvas);
    type.Field("EndLook", &M::EndLook);
    type.Field("startLook", &M::startLook);
    type.Field("zoomDampening", &M::zoomDampening);
    type.Field("xDeg", &M::xDeg);
    type.Field("yDeg", &M::yDeg);
    type.Field("currentDistance", &M::currentDistance);
    type.Field("desiredDistance", &M::desiredDistance);
    type.Field("currentRotation", &M::currentRotation);
    type.Field("desiredRotation", &M::desiredRotation);
    type.Field("rotation", &M::rotation);
    type.Field("position", &M::position);
    type.Field("idleSmooth", &M::idleSmooth);
    type.Field("isDragging", &M::isDragging);
    type.Field("isrimSelect", &M::isrimSelect);
    type.Field("AutoSpeed", &M::AutoSpeed);
    type.Field("rotationSpeed", &M::rotationSpeed);
    type.Field("DragCheck", &M::DragCheck);
    type.Method("Init", &M::Init);
    type.Method("SetMianPos", &M::SetMianPos);
    type.Method("OFFcUTSCEBOOL", &M::OFFcUTSCEBOOL);
    type.Method("SetPlatePaintPos", &M::SetPlatePaintPos);
    type.Method("SetGoPos", &M::SetGoPos);
    type.Method("SetRimPos", &M::SetRimPos);
    type.Method("OnBeginDrag", &M::OnBeginDrag);
}

namespace {

constexpr float kFovDegreesPerSecond = 10.0f;
constexpr float kFadePerFrame = 0.05f;
constexpr float kDragScale = 0.04f;
constexpr float kDragDamping = 0.02f;
constexpr float kIdleDamping = 0.04f;
constexpr float kDistanceDamping = 0.02f;

// Steps back from the target along the view direction, so with a zero offset the camera looks
// straight at it. The offset isn't rotated: it stays in world axes while the camera orbits.
engine::Vector3 OrbitPosition(const engine::Vector3& target, const engine::Quaternion& rotation,
                              float distance, const engine::Vector3& offset) {
    return target - (rotation * engine::Vector3::Forward() * distance + offset);
}

// How far the player drags this frame. A finger only moves while it touches, but a desktop
// mouse moves without a press: its motion counts only while a button is held. The gamepad's
// right stick turns the view at any time.
float DragAxis(std::string_view name, engine::GamepadAxis stick) {
    const bool pressed = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    return pressed ? engine::Input::GetAxis(name) : engine::Input::GetGamepadAxis(stick);
}

}  // namespace

// --- set-up and viewpoints ---

void CameraRotate::Init() {
    engine::Transform& self = transform();
    // Without a target, one is created averageDistance ahead of the camera, so the orbit centre
    // lies where the camera already looks.
    if (!targetObject) {
        engine::GameObject& target = world().CreateObject("Cam Target");
        target.transform().SetPosition(self.position() + self.forward() * averageDistance);
        targetObject = &target.transform();
    }
    // Current and desired values start equal, so the smoothing has no gap to close before the
    // first glide.
    currentDistance = desiredDistance = averageDistance;
    position = self.position();
    rotation = currentRotation = desiredRotation = self.rotation();
    position = OrbitPosition(targetObject->position(), rotation, currentDistance, targetOffset);
    SetMianPos();
}

void CameraRotate::SetMianPos() {
    StartGlide(-142.9f, 8.3f, 5.0f);
    isrimSelect = false;
    ZVK_PlayerSelection* selection = ZVK_PlayerSelection::instance;
    if (selection && selection->CurrentPlayer) {
        // The selected car sets how near and far the camera may go. Without a CarAngale the limits
        // of the previous viewpoint stay in force.
        if (auto* limits = selection->CurrentPlayer->GetComponent<CarAngale>()) {
            maxDistance = limits->maxDistance;
            minDistance = limits->minDistance;
        }
        selection->IsCutScene = true;
        // The method is given by its name as a string, so a rename has to change this string and
        // the reflected name too.
        Invoke("OFFcUTSCEBOOL", 1.0f);
    }
    // FollowDrag is what turns xDeg and yDeg into desiredRotation, so a glide shows in the view
    // only while isDragging is set.
    isDragging = true;
}

void CameraRotate::OFFcUTSCEBOOL() {
    if (ZVK_PlayerSelection::instance) ZVK_PlayerSelection::instance->IsCutScene = false;
}

void CameraRotate::SetPlatePaintPos() {
    isDragging = true;
    StartGlide(10.0f, 15.0f, 2.4f);
    FixDistanceLimits(17.0f);
    isrimSelect = false;
}

void CameraRotate::SetGoPos() {
    isDragging = true;
    StartGlide(0.0f, 13.2f, 0.0f);
    FixDistanceLimits(5.0f);
    isrimSelect = false;
}

void CameraRotate::SetRimPos() {
    isDragging = true;
    StartGlide(-103.18f, 0.0f, 3.4f);
    FixDistanceLimits(15.0f);
    // Once dragging ends, Orbit skips SettleWhenIdle in this view, so the rotation stops where it
    // is.
    isrimSelect = true;
}

// Equal limits pin the distance, since PlaceAtDistance clamps to them every frame. After
// SetPlatePaintPos the desired distance is held at 17, whatever the glide's own 2.4 asks for.
void CameraRotate::FixDistanceLimits(float limit) {
    maxDistance = limit;
    minDistance = limit;
}

// Sets both flags at once: DragCheck drives the zoom and fade, isDragging the orbit. ZoomAndFade
// may change isDragging again while the canvas fades.
void CameraRotate::OnBeginDrag(bool DragValue) {
    DragCheck = DragValue;
    isDragging = DragValue;
}

// Takes off or adds a single turn, then clamps. For the yaw 365 becomes 5, the same direction, so
// the view doesn't jump; an angle still outside the limits after one turn ends at the limit.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return engine::Mathf::Clamp(angle, min, max);
}

// --- the glide ---

// A new glide replaces a running one, so every glide takes its full number of frames.
void CameraRotate::StartGlide(float x, float y, float dd) {
    if (glide_.id != 0) StopCoroutine(glide_);
    glide_ = {};
    // On an inactive object no glide starts, and the angles stay as they are.
    if (!gameObject().activeInHierarchy()) return;
    // SetPos waits for a frame before its first step, so it can't clear the handle before it is
    // stored here.
    glide_ = StartCoroutine(SetPos(x, y, dd));
}

engine::Routine CameraRotate::SetPos(float x, float y, float dd) {
    // Steps are fixed at the start: from 0 to 10 degrees is 0.5 per frame. The yaw runs straight
    // through the numbers, not the shorter way round, so 350 to -142.9 turns 492.9 degrees. A drag
    // during the glide can leave it short of its goal.
    const float xStep = engine::Mathf::Abs(x - xDeg) / kGlideFrames;
    const float yStep = engine::Mathf::Abs(y - yDeg) / kGlideFrames;
    const float distanceStep = engine::Mathf::Abs(dd - desiredDistance) / kGlideFrames;
    for (int frame = 0; frame < kGlideFrames; ++frame) {
        co_await engine::WaitForNextFrame{};
        xDeg = engine::Mathf::MoveTowards(xDeg, x, xStep);
        yDeg = engine::Mathf::MoveTowards(yDeg, y, yStep);
        desiredDistance = engine::Mathf::MoveTowards(desiredDistance, dd, distanceStep);
    }
    // Marks the glide as finished, so StartGlide won't try to stop a routine that has ended.
    glide_ = {};
}

// --- every frame ---

void CameraRotate::Update() {
    ZoomAndFade();
    TurnSky();
}

void CameraRotate::ZoomAndFade() {
    const float fovStep = kFovDegreesPerSecond * engine::Time::deltaTime();
    if (DragCheck) {
        if (CameraObject && CameraObject->fieldOfView > startLook)
            CameraObject->fieldOfView =
                engine::Mathf::Max(startLook, CameraObject->fieldOfView - fovStep);
        if (_Canvas && _Canvas->alpha > 0.0f) {
            _Canvas->alpha = engine::Mathf::Max(0.0f, _Canvas->alpha - kFadePerFrame);
            // Keeps the orbit following the drag for as long as the canvas is still fading out.
            isDragging = true;
        }
        return;
    }
    if (CameraObject && CameraObject->fieldOfView < EndLook)
        CameraObject->fieldOfView =
            engine::Mathf::Min(EndLook, CameraObject->fieldOfView + fovStep);
    if (_Canvas && _Canvas->alpha < 1.0f) {
        _Canvas->alpha = engine::Mathf::Min(1.0f, _Canvas->alpha + kFadePerFrame);
        // Cleared on each frame of the fade-in. Once the canvas is opaque the flag is left alone,
        // so a viewpoint can set it and keep it.
        isDragging = false;
    }
}

void CameraRotate::TurnSky() {
    // The angle comes from total time, so it doesn't depend on the frame rate, but changing
    // rotationSpeed makes the sky jump: at 100 s, going from 1 to 2 moves it from 100 to 200.
    if (engine::Material* sky = engine::RenderSettings::skybox())
        sky->SetFloat("_Rotation", engine::Time::time() * rotationSpeed);
}

void CameraRotate::LateUpdate() {
    Orbit();
}

void CameraRotate::Orbit() {
    // The rotation has to be settled first, because PlaceAtDistance builds the position from it.
    if (isDragging)
        FollowDrag();
    else if (!isrimSelect)
        SettleWhenIdle();
    PlaceAtDistance();
}

void CameraRotate::FollowDrag() {
    // With the default speed of 200, one unit of axis motion turns 200 * 0.04 = 8 degrees.
    xDeg += DragAxis("Mouse X", engine::GamepadAxis::RightX) * xSpeed * kDragScale;
    xDeg = ClampAngle(xDeg, -360.0f, 360.0f);
    // Subtracted, so a positive axis value lowers the pitch. The limits keep the camera from
    // tipping over the top.
    yDeg -= DragAxis("Mouse Y", engine::GamepadAxis::RightY) * ySpeed * kDragScale;
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0.0f);
    currentRotation = transform().rotation();
    // With zoomDampening 5 each frame covers 5 * 0.02 = 0.1 of the way, so the view trails the
    // drag.
    rotation =
        engine::Quaternion::Lerp(currentRotation, desiredRotation, zoomDampening * kDragDamping);
    transform().SetRotation(rotation);
    idleSmooth = 0.0f;
}

// Eases to the desiredRotation that FollowDrag last set, at twice its rate: 0.2 of the way per
// frame by default. Changes to xDeg or yDeg have no effect on the view here.
void CameraRotate::SettleWhenIdle() {
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    currentRotation = transform().rotation();
    rotation =
        engine::Quaternion::Lerp(currentRotation, desiredRotation, zoomDampening * kIdleDamping);
    transform().SetRotation(rotation);
}

void CameraRotate::PlaceAtDistance() {
    desiredDistance = engine::Mathf::Clamp(desiredDistance, minDistance, maxDistance);
    // Closes a tenth of the gap per frame by default: from 5 towards 17 the distance goes to 6.2,
    // then 7.28.
    currentDistance =
        engine::Mathf::Lerp(currentDistance, desiredDistance, zoomDampening * kDistanceDamping);
    // Without a target the camera still turns, but keeps its position.
    if (!targetObject) return;
    position = OrbitPosition(targetObject->position(), rotation, currentDistance, targetOffset);
    transform().SetPosition(position);
}
