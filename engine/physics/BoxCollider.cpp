#include "engine/physics/BoxCollider.h"

#include "engine/reflection/Reflect.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderKind::Box;
    s.size = size;
    return s;
}

HT_REFLECT(BoxCollider, Collider) {
    type.Field("size", &BoxCollider::size);
}

}  // namespace engine
