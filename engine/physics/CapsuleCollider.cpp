/*
 * Describes a capsule to the physics scene by radius, height and axis, and reflects those same
 * fields; the rest of the description keeps its defaults.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflection/Reflect.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

HT_REFLECT(CapsuleCollider, Collider) {
    type.Field("radius", &CapsuleCollider::radius);
    type.Field("height", &CapsuleCollider::height);
    type.Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
