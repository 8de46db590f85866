#pragma once

// Private to engine/physics: a sphere cast that finds its candidates in the wheel ground grid
// and the wheel obstacle index instead of Bullet's broadphase.
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/bullet/QueryFilter.h"
#include "engine/physics/bullet/SweepQueryCallback.h"
#include "engine/physics/bullet/WheelGroundGrid.h"
#include "engine/physics/bullet/WheelObstacleIndex.h"

namespace engine {

class Collider;

// The closest solid collider a sphere meets on its way, for queries that leave triggers out
// (neither index holds them). Only bodies whose bounds the swept sphere's box overlaps, and
// whose layer the filter takes, are swept against, each with Bullet's own test, so the answer
// is the one Bullet's whole-world sweep gives.
class SphereSweep {
  public:
    SphereSweep(const btVector3& from, const btVector3& to, btScalar radius, QueryFilter filter);

    // Whether the swept box is small enough for the indices' cells; a longer sweep is cheaper
    // through Bullet's broadphase.
    bool fits() const;
    void Against(WheelGroundGrid& ground);
    void Against(WheelObstacleIndex& others);

    Collider* collider() const { return result_.collider; }
    btScalar fraction() const { return result_.m_closestHitFraction; }
    const btVector3& point() const { return result_.point; }
    const btVector3& normal() const { return result_.normal; }

  private:
    void Sweep(btCollisionObject& object);

    btSphereShape sphere_;
    btTransform from_;
    btTransform to_;
    QueryFilter filter_;
    btVector3 min_;
    btVector3 max_;
    SweepQueryCallback result_;
    std::vector<const WheelGroundGrid::Shape*> shapes_;
    std::vector<btCollisionObject*> objects_;
};

}  // namespace engine
