/*
 * Once per late update the arrow optionally moves to ride with its origin, then either hides its
 * visual or turns towards the target. The choice rests on targetDistance, which measures from the
 * origin, while the heading is taken from the arrow's own position. SetVisible records the outcome
 * that the header's visible() reports.
 */
#include "packages/navigation/TargetArrow.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {

Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

Vector3 TargetArrow::OriginPosition() const {
    return origin ? origin->position() : transform().position();
}

// The ride offset does not count, since the distance starts at the origin. A target 3 along x and
// 4 higher is 3 away with flatten, 5 without.
float TargetArrow::targetDistance() const {
    if (!target) return 0.0f;
    const Vector3 between = target->position() - OriginPosition();
    return (flatten ? Flat(between) : between).magnitude();
}

// The move comes first, so the heading below is worked out from this frame's position.
void TargetArrow::LateUpdate() {
    if (followOrigin && origin) transform().SetPosition(origin->position() + offset);
    if (!target || targetDistance() <= hideDistance) {
        SetVisible(false);
        return;
    }
    const Vector3 toTarget = target->position() - transform().position();
    Aim(flatten ? Flat(toTarget) : toTarget);
    SetVisible(true);
}

void TargetArrow::Aim(Vector3 direction) {
    // A zero direction has no heading, so the arrow keeps its rotation.
    if (direction.sqrMagnitude() < Mathf::Epsilon) return;
    const Quaternion wanted = Quaternion::LookRotation(direction.normalized());
    const float dt = engine::Time::deltaTime();
    const Quaternion now = transform().rotation();
    // At turnSpeed 90 and a frame of 0.02 s the arrow turns at most 1.8 degrees.
    transform().SetRotation(
        turnSpeed > 0.0f ? Quaternion::RotateTowards(now, wanted, turnSpeed * dt) : wanted);
}

void TargetArrow::SetVisible(bool shown) {
    visible_ = shown;
    engine::GameObject* visual = arrowVisual;
    // With neither arrowVisual nor a child, only the visible_ flag changes.
    if (!visual && !gameObject().children().empty()) visual = gameObject().children().front();
    if (visual && visual->activeSelf() != shown) visual->SetActive(shown);
}

HT_REFLECT(TargetArrow, engine::Component) {
    type.Field("target", &TargetArrow::target);
    type.Field("origin", &TargetArrow::origin);
    type.Field("arrowVisual", &TargetArrow::arrowVisual);
    type.Field("followOrigin", &TargetArrow::followOrigin);
    type.Field("offset", &TargetArrow::offset);
    type.Field("hideDistance", &TargetArrow::hideDistance);
    type.Field("flatten", &TargetArrow::flatten);
    type.Field("turnSpeed", &TargetArrow::turnSpeed);
    type.Method("SetTarget", &TargetArrow::SetTarget);
}
