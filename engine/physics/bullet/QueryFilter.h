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

    // The broadphase test, per body: bodies of other owners use Bullet's own groups. A body of
    // one collider (static, or a trigger riding on a rigidbody) is left out by its layer here,
    // before Bullet's exact test runs on it (a sweep along a road would otherwise test the road
    // and throw the hit away).
    bool Accepts(const PhysicsBody* body) const {
        if (!body || body->colliders.empty() || (!hitTriggers && body->trigger)) return false;
        return body->compound || Accepts(body->colliders[0]);
    }
    // The exact test, per collider (layers may differ between a body's colliders).
    bool Accepts(const Collider* collider) const {
        if (!collider) return false;
        int layer = collider->gameObject().layer();
        return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
    }
};

}  // namespace engine
