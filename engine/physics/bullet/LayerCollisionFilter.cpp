/*
 * Answers Bullet's question whether two overlapping boxes should become a pair. Bodies of the
 * scene are judged by owner, kind and a bit matrix of ignored layers, other objects by their group
 * bits. The answer is taken when a pair is found, so a change to the matrix alone leaves known
 * pairs as they are.
 */
#include "engine/physics/bullet/LayerCollisionFilter.h"

#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
}  // namespace

bool LayerCollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                                   btBroadphaseProxy* proxy1) const {
    auto* a = PhysicsBody::Of(static_cast<btCollisionObject*>(proxy0->m_clientObject));
    auto* b = PhysicsBody::Of(static_cast<btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) {
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    }
    if (a->colliders.empty() || b->colliders.empty()) return false;
    if (!a->rigidbody && !b->rigidbody) return false;
    if (a->rigidbody == b->rigidbody) return false;
    if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) return false;
    return !Ignored(a->layer, b->layer);
}

void LayerCollisionFilter::SetIgnored(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
    // Both rows are written, so Ignored can read just one: for layers 3 and 5, row 3 gets bit 5
    // and row 5 gets bit 3.
    uint32_t bitA = 1u << layerA;
    uint32_t bitB = 1u << layerB;
    if (ignore) {
        ignored_[layerA] |= bitB;
        ignored_[layerB] |= bitA;
    } else {
        ignored_[layerA] &= ~bitB;
        ignored_[layerB] &= ~bitA;
    }
}

bool LayerCollisionFilter::Ignored(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (ignored_[layerA] >> layerB) & 1u;
}

}  // namespace engine
