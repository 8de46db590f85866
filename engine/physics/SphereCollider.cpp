/*
 * Describes the sphere by its unscaled radius, leaving scale to the shape builder, and registers
 * that field.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflection/Reflect.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Sphere;
    s.radius = radius;
    return s;
}

HT_REFLECT(SphereCollider, Collider) {
    type.Field("radius", &SphereCollider::radius);
}

}  // namespace engine
