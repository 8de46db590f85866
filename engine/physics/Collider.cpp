/*
 * Ties a collider's enabled state to its membership in the physics scene, and answers queries
 * through that scene.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/reflection/Reflect.h"

namespace engine {

void Collider::OnEnable() {
    world().Service<Physics>().scene().AddCollider(*this);
}

void Collider::OnDisable() {
    // With no physics service there is no scene to leave, so nothing happens.
    if (Physics* physics = world().FindService<Physics>()) physics->scene().RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!registered_) return nullptr;
    // Flush comes before the read, so an attachment it updates is the one returned.
    if (Physics* physics = world().FindService<Physics>()) physics->scene().Flush();
    return attached_;
}

Bounds Collider::bounds() const {
    Physics* physics = world().FindService<Physics>();
    // An unregistered collider has no simulated box, so a zero-size one stands in.
    if (!registered_ || !physics) return Bounds{transform().position(), Vector3::Zero()};
    return physics->scene().BoundsOf(*this);
}

HT_REFLECT(Collider, Component) {
    type.Field("isTrigger", &Collider::isTrigger);
    type.Field("center", &Collider::center);
    type.Field("friction", &Collider::friction);
    type.Field("bounciness", &Collider::bounciness);
    type.Abstract();
}

}  // namespace engine
