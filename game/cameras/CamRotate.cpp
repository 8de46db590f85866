/*
 * Turns target by the pointer's drag or by a steady spin, and eases camObj's rotation towards it.
 * Drag sets DragCheck, which picks the direction of the zoom and fade and lets a held button turn
 * the target. Update eases the camera before TurnTarget runs, so it works towards the rotation the
 * target had before this frame's turn.
 */
#include "game/cameras/CamRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

HT_REFLECT(CamRotate, engine::Component) {
    using M = CamRotate;
    type.Field("camObj", &M::camObj);
    type.Field("target", &M::target);
    type.Field("speed", &M::speed);
    type.Field("MultipleValue", &M::MultipleValue);
    type.Field("CameraObject", &M::CameraObject);
    type.Field("_Canvas", &M::_Canvas);
    type.Field("prevPos", &M::prevPos);
    type.Field("EndLook", &M::EndLook);
    type.Field("startLook", &M::startLook);
    type.Field("deltaX", &M::deltaX);
    type.Field("ismainmenu", &M::ismainmenu);
    type.Field("DragCheck", &M::DragCheck);
    type.Method("Drag", &M::Drag);
}

namespace {

constexpr float kFovDegreesPerSecond = 10.0f;
constexpr float kFadePerFrame = 0.05f;
constexpr float kCameraFollow = 10.0f;
constexpr float kPixelsPerDegree = 5.0f;

engine::Vector3 PointerPosition() {
    const engine::Vector2 p = engine::Input::mousePosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void CamRotate::Drag(bool DragValue) {
    DragCheck = DragValue;
}

void CamRotate::Update() {
    // In the main menu the factor is 0: a held drag then turns nothing, yet it still suspends the
    // automatic spin.
    MultipleValue = ismainmenu ? 0.0f : 1.0f;
    ZoomAndFade();
    // The share of the remaining angle covered grows with frame time: 10 * 0.02 s closes a fifth
    // of it.
    if (camObj && target)
        camObj->SetRotation(engine::Quaternion::Slerp(camObj->rotation(), target->rotation(),
                                                      kCameraFollow * engine::Time::deltaTime()));
    TurnTarget();
}

void CamRotate::ZoomAndFade() {
    const float fovStep = kFovDegreesPerSecond * engine::Time::deltaTime();
    if (DragCheck) {
        if (CameraObject && CameraObject->fieldOfView > startLook)
            CameraObject->fieldOfView =
                engine::Mathf::Max(startLook, CameraObject->fieldOfView - fovStep);
        // The fade steps per frame, not per second: from 1 to 0 takes 20 frames.
        if (_Canvas && _Canvas->alpha > 0.0f)
            _Canvas->alpha = engine::Mathf::Max(0.0f, _Canvas->alpha - kFadePerFrame);
        return;
    }
    if (CameraObject && CameraObject->fieldOfView < EndLook)
        CameraObject->fieldOfView =
            engine::Mathf::Min(EndLook, CameraObject->fieldOfView + fovStep);
    if (_Canvas && _Canvas->alpha < 1.0f)
        _Canvas->alpha = engine::Mathf::Min(1.0f, _Canvas->alpha + kFadePerFrame);
}

void CamRotate::TurnTarget() {
    if (!target) return;
    // The press only records where the drag starts. Without this, the first delta would span the
    // whole way from the previous drag's end and the target would jump.
    if (engine::Input::GetMouseButtonDown(0) && DragCheck) {
        prevPos = PointerPosition();
        return;
    }
    if (engine::Input::GetMouseButton(0) && DragCheck) {
        const engine::Vector3 pointer = PointerPosition();
        // Moving 50 pixels since the last frame gives 10 degrees.
        deltaX = (pointer.x - prevPos.x) / kPixelsPerDegree;
        target->Rotate(engine::Vector3::Up(), deltaX * MultipleValue);
        prevPos = pointer;
        return;
    }
    target->Rotate(engine::Vector3::Up(), speed * engine::Time::deltaTime());
}
