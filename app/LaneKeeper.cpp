#include "app/LaneKeeper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

namespace app {

namespace {

using engine::Vector3;

// On the ground plane: y is up, so these ignore heights.
float GroundDot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.z * b.z;
}

Vector3 GroundUnit(const Vector3& v) {
    const float length = std::hypot(v.x, v.z);
    return length > 0.0f ? Vector3{v.x / length, 0.0f, v.z / length} : Vector3{};
}

}  // namespace

std::optional<Vector3> LaneKeeper::Aim(const Vector3& position, const Vector3& target) {
    // The road a little way towards the target: past a crossing's slab, or the road it is
    // turning into there.
    const Vector3 way = GroundUnit(target - position);
    const float probe =
        std::min(kLookAhead, std::hypot(target.x - position.x, target.z - position.z));
    const std::optional<Road> road = RoadUnder(position + way * probe);
    if (!road) return std::nullopt;
    return AimOnRoad(*road, position, target);
}

std::optional<Vector3> LaneKeeper::AimOnRoad(const Road& road, const Vector3& position,
                                             const Vector3& target) {
    const Vector3 toCar = position - road.centre, toTarget = target - road.centre;
    const float carAlong = GroundDot(toCar, road.along);
    const float targetAlong = GroundDot(toTarget, road.along);
    const Vector3 across{road.along.z, 0.0f, -road.along.x};  // right of `along`
    // The target must lie down this road (beyond the slab is fine: roads run on straight
    // through crossings), and the car must be on it or just beside it and still some way off.
    if (std::abs(GroundDot(toTarget, across)) > road.halfWidth) return std::nullopt;
    if (std::abs(GroundDot(toCar, across)) > road.halfWidth + kBesideRoad) return std::nullopt;
    const float remaining = std::abs(targetAlong - carAlong);
    if (remaining <= kFinalApproach) return std::nullopt;
    const float sign = targetAlong > carAlong ? 1.0f : -1.0f;
    const Vector3 right = across * sign;
    const float aimAlong = carAlong + sign * kLookAhead;
    Vector3 aim = road.centre + road.along * aimAlong + right * kLaneOffset;
    aim.y = position.y;
    return aim;
}

std::optional<LaneKeeper::Road> LaneKeeper::RoadUnder(const Vector3& point) {
    engine::RaycastHit hit;
    const Vector3 above = point + Vector3::Up() * 2.0f;
    if (!engine::Physics::Raycast(above, Vector3::Down(), hit, 4.0f, 1 << kRoadLayer,
                                  engine::QueryTriggerInteraction::Ignore))
        return std::nullopt;
    const auto* box = dynamic_cast<const engine::BoxCollider*>(hit.collider);
    if (!box) return std::nullopt;
    const engine::Transform& transform = box->transform();
    const Vector3 scale = transform.lossyScale();
    const float sizeX = std::abs(box->size.x * scale.x), sizeZ = std::abs(box->size.z * scale.z);
    const bool alongX = sizeX >= sizeZ;
    const float length = alongX ? sizeX : sizeZ, width = alongX ? sizeZ : sizeX;
    if (length < kRoadAspect * width) return std::nullopt;
    const Vector3 axis =
        transform.TransformDirection(alongX ? Vector3::Right() : Vector3::Forward());
    return Road{transform.TransformPoint(box->center), GroundUnit(axis), width * 0.5f};
}

}  // namespace app
