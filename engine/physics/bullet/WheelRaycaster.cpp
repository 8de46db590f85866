/*
 * Finds what a wheel ray hits first, the ground or another body. castRay only times the search,
 * which Cast performs. With the exact ground on, the grid answers first and the other bodies are
 * then tried on the stretch before that hit; otherwise the whole ray goes through the world's own
 * ray test.
 */
#include "engine/physics/bullet/WheelRaycaster.h"

#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

namespace {

// Through Bullet's broadphase (the way compared against): every solid body but the chassis.
struct OtherBodiesCallback : btCollisionWorld::ClosestRayResultCallback {
    OtherBodiesCallback(const btVector3& from, const btVector3& to,
                        const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis(chassis) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Turned down here, the chassis or a trigger cannot become the closest hit and hide the
        // body behind it.
        if (object == &chassis || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    const btCollisionObject& chassis;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                              btVehicleRaycasterResult& result) {
    scene_.Enter(PhysicsProfiler::Section::WheelRays);
    void* hit = Cast(from, to, result);
    scene_.Leave(PhysicsProfiler::Section::WheelRays);
    return hit;
}

void* WheelRaycaster::Cast(const btVector3& from, const btVector3& to,
                           btVehicleRaycasterResult& result) {
    const bool exact = Exact();
    WheelGroundGrid::Hit ground;
    const bool onGround = exact && scene_.WheelGround().Cast(from, to, ground);
    const btScalar reach = onGround ? ground.fraction : 1.0f;
    // A reach of zero means the ray starts on the ground, so nothing can lie before it.
    if (reach > 0.0f) {
        const btVector3 end = from.lerp(to, reach);
        OtherBodiesCallback ray(from, end, chassis_);
        if (exact)
            scene_.WheelObstacles().Cast(from, end, chassis_, ray);
        else
            scene_.dynamicsWorld().rayTest(from, end, ray);
        const btRigidBody* body =
            ray.hasHit() ? btRigidBody::upcast(ray.m_collisionObject) : nullptr;
        if (body) {
            result.m_hitPointInWorld = ray.m_hitPointWorld;
            result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
            // The callback's fraction is along the shortened ray: 0.5 of a ray cut at 0.4 is 0.2
            // of the full one.
            result.m_distFraction = ray.m_closestHitFraction * reach;
            return const_cast<btRigidBody*>(body);
        }
    }
    if (!onGround) return nullptr;
    result.m_hitPointInWorld = from.lerp(to, ground.fraction);
    result.m_hitNormalInWorld = ground.normal;
    result.m_distFraction = ground.fraction;
    return ground.body;
}

}  // namespace engine
