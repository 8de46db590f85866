#pragma once

// Private to engine/physics.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

// Which colliders a query reports: by layer mask and by whether triggers count.
struct QueryFilter {
    int layerMask = ~0;
    bool hitTriggers = true;

    // The broadphase test, per body: bodies of other owners use Bullet's own groups.
    bool Accepts(const PhysicsBody* body) const {
        return body && !body->colliders.empty() && (hitTriggers || !body->trigger);
    }
    // The exact test, per collider (layers may differ between a body's colliders).
    bool Accepts(const Collider* collider) const {
        if (!collider) return false;
        int layer = collider->gameObject().layer();
        return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
    }
};

}  // namespace engine
