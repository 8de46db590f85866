#include "engine/physics/bullet/SphereSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/ExactRay.h"
#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
constexpr btScalar kIndexCellMeters = 8.0f;  // the obstacle index's cells
constexpr double kMostCells = 256.0;
// Slack beyond the sphere's radius when ruling a body out by its bounds: Bullet's sweep stops
// within a millimetre of a surface, never centimetres short of it.
constexpr btScalar kBoundsSlack = 0.05f;
}  // namespace

SphereSweep::SphereSweep(const btVector3& from, const btVector3& to, btScalar radius,
                         QueryFilter filter)
    : sphere_(radius),
      from_(btQuaternion::getIdentity(), from),
      to_(btQuaternion::getIdentity(), to),
      filter_(filter),
      min_(from),
      max_(from),
      result_(filter) {
    min_.setMin(to);
    max_.setMax(to);
    const btVector3 grow(radius, radius, radius);
    min_ -= grow;
    max_ += grow;
}

bool SphereSweep::fits() const {
    const double across =
        std::floor(max_.x() / kIndexCellMeters) - std::floor(min_.x() / kIndexCellMeters) + 1;
    const double deep =
        std::floor(max_.z() / kIndexCellMeters) - std::floor(min_.z() / kIndexCellMeters) + 1;
    return across * deep <= kMostCells;  // false for infinities too
}

void SphereSweep::Against(WheelGroundGrid& ground) {
    shapes_.clear();
    ground.Gather(min_, max_, shapes_);
    // A mesh's triangles are shapes of their own: its body is swept once.
    objects_.clear();
    for (const WheelGroundGrid::Shape* shape : shapes_) {
        btCollisionObject* body = shape->body;
        if (shape->triangle && std::find(objects_.begin(), objects_.end(), body) != objects_.end())
            continue;
        if (filter_.Accepts(PhysicsBody::Of(body))) objects_.push_back(body);
    }
    for (btCollisionObject* object : objects_) Sweep(*object);
}

void SphereSweep::Against(WheelObstacleIndex& others) {
    objects_.clear();
    others.Gather(min_, max_, objects_);
    for (btCollisionObject* object : objects_)
        if (filter_.Accepts(PhysicsBody::Of(object))) Sweep(*object);
}

void SphereSweep::Sweep(btCollisionObject& object) {
    // A body the sphere's centre passes farther than its radius from cannot be met, nor one it
    // would only reach beyond the closest hit so far: Bullet's test is left out for both.
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btScalar reach = sphere_.getRadius() + kBoundsSlack;
    const btVector3 half = (max - min) * 0.5f + btVector3(reach, reach, reach);
    const btTransform bounds(btMatrix3x3::getIdentity(), (min + max) * 0.5f);
    btScalar entry = 0.0f;
    btVector3 normal;
    if (!ExactRay::Box(bounds, half, from_.getOrigin(), to_.getOrigin(), entry, normal) ||
        entry >= result_.m_closestHitFraction)
        return;
    btCollisionWorld::objectQuerySingle(&sphere_, from_, to_, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), result_, 0.0f);
}

}  // namespace engine
