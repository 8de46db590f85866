#include "engine/physics/bullet/SphereSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
constexpr btScalar kIndexCellMeters = 8.0f;  // the obstacle index's cells
constexpr double kMostCells = 256.0;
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
    btCollisionWorld::objectQuerySingle(&sphere_, from_, to_, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), result_, 0.0f);
}

}  // namespace engine
