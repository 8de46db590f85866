#include "engine/physics/bullet/SphereSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet/PhysicsBody.h"

namespace engine {

namespace {
constexpr btScalar kIndexCellMeters = 8.0f;  // the obstacle index's cells
constexpr double kMostCells = 256.0;
// Slack beyond the sphere's radius when ruling a body out by its bounds: Bullet's sweep stops
// within a millimetre of a surface, never centimetres short of it.
constexpr btScalar kBoundsSlack = 0.05f;

// The share of the way (0..1) at which a point moving from `from` by `way` first enters the
// box, or a value above `limit` when it does not enter it before then (slab test).
btScalar EntryAlong(const btVector3& from, const btVector3& way, const btVector3& min,
                    const btVector3& max, btScalar limit) {
    btScalar enter = 0.0f;
    btScalar leave = limit;
    for (int axis = 0; axis < 3; ++axis) {
        if (way[axis] == 0.0f) {
            if (from[axis] < min[axis] || from[axis] > max[axis]) return limit + 1.0f;
            continue;
        }
        const btScalar inverse = 1.0f / way[axis];
        btScalar near = (min[axis] - from[axis]) * inverse;
        btScalar far = (max[axis] - from[axis]) * inverse;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return limit + 1.0f;
    }
    return enter;
}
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
    const btVector3 grow(reach, reach, reach);
    const btVector3& from = from_.getOrigin();
    const btScalar closest = result_.m_closestHitFraction;
    if (EntryAlong(from, to_.getOrigin() - from, min - grow, max + grow, closest) >= closest)
        return;
    btCollisionWorld::objectQuerySingle(&sphere_, from_, to_, &object, object.getCollisionShape(),
                                        object.getWorldTransform(), result_, 0.0f);
}

}  // namespace engine
