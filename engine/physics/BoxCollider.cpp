#include "engine/physics/BoxCollider.h"

#include "engine/reflection/Reflect.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.size = size;
    return s;
}

bool BoxCollider::ShapeIs(const ColliderShape& built) const {
    // What else a box's description holds is always the defaults.
    return built.kind == ColliderKind::Box && size.x == built.size.x && size.y == built.size.y &&
           size.z == built.size.z;
}

HT_REFLECT(BoxCollider, Collider) {
    type.Field("size", &BoxCollider::size);
}

}  // namespace engine
