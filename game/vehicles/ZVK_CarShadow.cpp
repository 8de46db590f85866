/*
 * Casts a ray down from above the owner each frame and derives the quad's position, lean, turn and
 * opacity from it. The cast has to come first, because the later steps read `distance` and `hit`;
 * the turn has to follow the lean, which overwrites the whole rotation.
 */
#include "game/vehicles/ZVK_CarShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

HT_REFLECT(ZVK_CarShadow, engine::Component) {
    type.Field("distance", &ZVK_CarShadow::distance);
    type.Field("ombrePlane", &ZVK_CarShadow::ombrePlane);
    type.Field("layerMask", &ZVK_CarShadow::layerMask);
    type.Field("newSize", &ZVK_CarShadow::newSize);
    type.Field("setpos", &ZVK_CarShadow::setpos);
    type.Field("IsForTps", &ZVK_CarShadow::IsForTps);
}

using engine::Mathf;
using engine::Vector3;

namespace {

// One step of a component toward its target; tiny differences are left alone so the quad
// settles instead of creeping.
float StepToward(float current, float target) {
    if (Mathf::Abs(target - current) < ZVK_CarShadow::kNormalThreshold) return current;
    // Covers a sixth of the remaining gap: from 0 toward 0.6 the first step gives 0.1.
    return current + (target - current) * ZVK_CarShadow::kNormalStep;
}

}  // namespace

void ZVK_CarShadow::Start() {
    newPosition = Vector3::Zero();
    thisTransform = &transform();
    if (!ombrePlane) return;
    if (auto* renderer = ombrePlane->GetComponent<engine::Renderer>())
        material = renderer->material();
    if (material) newColor = material->color();
}

void ZVK_CarShadow::Update() {
    if (!ombrePlane || !thisTransform) return;
    CastToGround();
    PlaceOnGround();
    LeanTowardGround();
    TurnWithOwner();
    FadeWithHeight();
}

void ZVK_CarShadow::CastToGround() {
    Vector3 origin = thisTransform->position() + Vector3::Up() * kRayHeight;
    if (engine::Physics::Raycast(origin, Vector3::Down(), hit, kRayLength, layerMask)) {
        distance = hit.distance;
    } else {
        // A miss counts as ground at the full ray length, which gives the faintest shadow;
        // clearing `hit` drops the normal of the last slope.
        hit = engine::RaycastHit{};
        distance = kRayLength;
    }
}

void ZVK_CarShadow::PlaceOnGround() {
    // For an owner standing on the ground `distance` is 1, so the quad ends 1 - (1 - 0.07) = 0.07
    // above it.
    newPosition = thisTransform->position() + Vector3::Up() * kRayHeight -
                  Vector3::Up() * (distance - setpos);
    ombrePlane->SetPosition(newPosition);
}

void ZVK_CarShadow::LeanTowardGround() {
    // TurnWithOwner rotates about the quad's own up axis, so this still reads the lean reached
    // last frame.
    Vector3 up = ombrePlane->up();
    up.x = StepToward(up.x, hit.normal.x);
    up.z = StepToward(up.z, hit.normal.z);
    if (up.sqrMagnitude() < Mathf::Epsilon) return;
    ombrePlane->SetRotation(engine::Quaternion::FromToRotation(Vector3::Up(), up.normalized()));
}

void ZVK_CarShadow::TurnWithOwner() {
    ombrePlane->Rotate(Vector3::Up(), thisTransform->localEulerAngles().y, engine::Space::Self);
}

// Falls evenly with distance: 0.9 at 0, 0.87 at 1, 0.6 at 10 and 0.3 at 20.
float ZVK_CarShadow::AlphaAt(float hitDistance) {
    return Mathf::Lerp(kGroundAlpha, kFarAlpha, hitDistance / kRayLength);
}

void ZVK_CarShadow::FadeWithHeight() {
    newColor.a = AlphaAt(distance);
    if (material) material->SetColor(newColor);
}

void ZVK_CarShadow::OnEnable() {
    if (!IsForTps || !ombrePlane) return;
    ombrePlane->gameObject().SetActive(true);
    ombrePlane->SetLocalScale(newSize);
}

void ZVK_CarShadow::OnDisable() {
    if (!IsForTps || !ombrePlane) return;
    ombrePlane->gameObject().SetActive(false);
}
