/*
 * Gathers the colliders that a temporary query object touches, for Bullet's contactTest.
 * needsCollision drops whole bodies before the narrow test, and addSingleResult then checks the
 * collider behind each contact point.
 */
#pragma once

// Private to engine/physics.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/bullet/PhysicsBody.h"
#include "engine/physics/bullet/QueryFilter.h"

namespace engine {

// Colliders that touch a query object, filtered per collider; may list one several times.
class OverlapQueryCallback final : public btCollisionWorld::ContactResultCallback {
  public:
    // Keeps references to query and found, so both must outlive the callback.
    OverlapQueryCallback(QueryFilter filter, const btCollisionObject& query,
                         std::vector<Collider*>& found)
        : filter_(filter), query_(query), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsBody* body = PhysicsBody::Of(object);
        return body ? filter_.Accepts(body) : ContactResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper* wrap1, int,
                             int index1) override {
        // A point with a gap left is no touch; a distance of exactly 0 counts.
        if (point.getDistance() > 0.0f) return 0;
        // The query can arrive as either side, and the child index has to come from the other one.
        bool queryFirst = wrap0->getCollisionObject() == &query_;
        const btCollisionObject* other =
            queryFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        PhysicsBody* body = PhysicsBody::Of(other);
        Collider* collider = body ? body->ColliderAt(queryFirst ? index1 : index0) : nullptr;
        if (filter_.Accepts(collider)) found_.push_back(collider);
        return 0;
    }

  private:
    QueryFilter filter_;
    const btCollisionObject& query_;
    std::vector<Collider*>& found_;
};

}  // namespace engine
