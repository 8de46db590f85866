/*
 * Collects the hits Bullet reports during a convex sweep and keeps the nearest one whose collider
 * the filter takes: needsCollision can turn away a whole body by its proxy, and addSingleResult
 * then judges the one child shape that was hit.
 */
#pragma once

// Private to engine/physics.
#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet/PhysicsBody.h"
#include "engine/physics/bullet/QueryFilter.h"

namespace engine {

// The closest result of a shape sweep, filtered per collider.
class SweepQueryCallback final : public btCollisionWorld::ConvexResultCallback {
  public:
    explicit SweepQueryCallback(QueryFilter filter) : filter_(filter) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        PhysicsBody* body = PhysicsBody::Of(object);
        return body ? filter_.Accepts(body) : ConvexResultCallback::needsCollision(proxy);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        PhysicsBody* body = PhysicsBody::Of(result.m_hitCollisionObject);
        int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : 0;
        Collider* found = body ? body->ColliderAt(child) : nullptr;
        // Ties lose: with 0.4 stored, a hit at 0.4 or 0.7 changes nothing, while one at 0.3
        // replaces it.
        if (!filter_.Accepts(found) || result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        collider = found;
        point = result.m_hitPointLocal;
        // A normal in the body's frame is turned by its basis alone, since a direction takes no
        // translation; the point is stored as Bullet gives it.
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    Collider* collider = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};

  private:
    QueryFilter filter_;
};

}  // namespace engine
