#pragma once

// Private to engine/physics: the raycast vehicle's ground probe.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

// The nearest solid body along a wheel ray, leaving out the car's own body and anything
// without contact response (triggers), so a car never stands on itself or on a trigger pad.
// The static ground (boxes, triangle meshes) answers with an exact test from the scene's wheel
// ground grid; what else is there (moving bodies, other static shapes) is found through the
// scene's wheel obstacle index and Bullet's test of each body the ray, cut short at the
// ground, crosses. Otherwise the ray goes through Bullet's broadphase and Bullet's test of
// every body, the ground's slabs included. A vehicle's raycaster follows the scene's setting;
// a probe's is told which way to go.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    WheelRaycaster(PhysicsScene& scene, const btCollisionObject& chassis)
        : scene_(scene), chassis_(chassis) {}
    WheelRaycaster(PhysicsScene& scene, const btCollisionObject& chassis, bool exactGround)
        : scene_(scene), chassis_(chassis), exactGround_(exactGround) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;

  private:
    void* Cast(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result);
    bool Exact() const { return exactGround_ < 0 ? scene_.exactWheelGround() : exactGround_ == 1; }

    PhysicsScene& scene_;
    const btCollisionObject& chassis_;
    int exactGround_ = -1;  // -1: as the scene says
};

}  // namespace engine
