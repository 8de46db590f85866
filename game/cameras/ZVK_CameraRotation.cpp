/*
 * Each Update first eases the camera's rotation towards the target's, then turns the target, so
 * the camera follows the rotation of the frame before. The target turns by the pointer while the
 * button is held, and by speed otherwise or whenever isMainMenu is set.
 */
#include "game/cameras/ZVK_CameraRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(ZVK_CameraRotation, engine::Component) {
    using M = ZVK_CameraRotation;
    type.Field("camObj", &M::camObj);
    type.Field("target", &M::target);
    type.Field("speed", &M::speed);
    type.Field("prevPos", &M::prevPos);
    type.Field("isMainMenu", &M::isMainMenu);
    type.Method("ExitMainMenu", &M::ExitMainMenu);
}

namespace {

// Share of the remaining angle closed per second: a 0.02 s frame closes 10 * 0.02 = 0.2 of it.
constexpr float kCameraFollow = 10.0f;
// Negative: this rig turns the target against the drag, unlike CamRotate.
constexpr float kPixelsPerDegree = -5.0f;

engine::Vector3 PointerPosition() {
    const engine::Vector2 p = engine::Input::mousePosition();
    return {p.x, p.y, 0.0f};
}

}  // namespace

void ZVK_CameraRotation::ExitMainMenu(bool value) {
    isMainMenu = value;
}

void ZVK_CameraRotation::Update() {
    if (camObj && target)
        camObj->SetRotation(engine::Quaternion::Slerp(camObj->rotation(), target->rotation(),
                                                      kCameraFollow * engine::Time::deltaTime()));
    TurnTarget();
}

void ZVK_CameraRotation::TurnTarget() {
    if (!target) return;
    if (engine::Input::GetMouseButtonDown(0) && !isMainMenu) {
        // The press only records the start point, so the target does not jump by the distance from
        // an old drag.
        prevPos = PointerPosition();
        return;
    }
    if (engine::Input::GetMouseButton(0) && !isMainMenu) {
        const engine::Vector3 pointer = PointerPosition();
        // A drag of 50 pixels to the right gives 50 / -5 = -10 degrees.
        target->Rotate(engine::Vector3::Up(), (pointer.x - prevPos.x) / kPixelsPerDegree);
        prevPos = pointer;
        return;
    }
    target->Rotate(engine::Vector3::Up(), speed * engine::Time::deltaTime());
}
