/*
 * Filters ray hits in two stages: needsCollision rejects whole bodies before Bullet's exact test,
 * then addSingleResult maps each hit to its collider and filters again, since a compound body
 * passes the first stage whatever its layers. Without a list, the closest accepted hit is kept,
 * and its collider stays null if there was none.
 */
#pragma once

// Private to engine/physics.
#include <btBulletCollisionCommon.h>

#include <vector>

#include "engine/physics/bullet/PhysicsBody.h"
#include "engine/physics/bullet/QueryFilter.h"

namespace engine {

// Ray results filtered per collider: the closest one, or all of them when `all` is given.
class RayQueryCallback final : public btCollisionWorld::RayResultCallback {
  public:
    struct Hit {
        Collider* collider = nullptr;
        btScalar fraction = 1.0f;
        btVector3 normal{0, 0, 0};
    };

    RayQueryCallback(QueryFilter filter, std::vector<Hit>* all) : filter_(filter), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsBody* body = PhysicsBody::Of(object);
        return body ? filter_.Accepts(body) : RayResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        PhysicsBody* body = PhysicsBody::Of(result.m_collisionObject);
        // For a compound shape Bullet puts the child index in m_triangleIndex; without shape info,
        // child 0 is used.
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* collider = body ? body->ColliderAt(child) : nullptr;
        // Returning the fraction unchanged leaves the ray at its length, so a rejected collider
        // can't hide one behind it.
        if (!filter_.Accepts(collider)) return m_closestHitFraction;
        Hit hit;
        hit.collider = collider;
        hit.fraction = result.m_hitFraction;
        hit.normal = normalInWorldSpace ? result.m_hitNormalLocal
                                        : result.m_collisionObject->getWorldTransform().getBasis() *
                                              result.m_hitNormalLocal;
        if (all_) {
            all_->push_back(hit);
            // The fraction is not lowered here, so farther hits are still reported, in no promised
            // order.
            return m_closestHitFraction;
        }
        if (hit.fraction < m_closestHitFraction) {
            m_closestHitFraction = hit.fraction;
            m_collisionObject = result.m_collisionObject;
            closest_ = hit;
        }
        return m_closestHitFraction;
    }

    const Hit& closest() const { return closest_; }

  private:
    QueryFilter filter_;
    std::vector<Hit>* all_;
    Hit closest_;
};

}  // namespace engine
