#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "packages/traffic/LanePoint.h"

class TrafficLane;

// The lanes of a town, for traffic to spawn on and join: unless set in the scene, every
// TrafficLane on this object's children and below. The same component serves roads for cars
// and sidewalks for pedestrians (one network each).
class RoadNetwork : public engine::Component {
  public:
    std::vector<TrafficLane*> lanes;

    // The waypoint nearest to `position` on the ground plane; invalid without any.
    LanePoint NearestPoint(engine::Vector3 position) const;
    // Replaces `out` with every waypoint whose ground-plane distance from `centre` lies within
    // [minDistance, maxDistance], lane by lane in order (reuses `out`'s storage).
    void CollectPointsBetween(engine::Vector3 centre, float minDistance, float maxDistance,
                              std::vector<LanePoint>& out) const;

    void Awake() override;
};
