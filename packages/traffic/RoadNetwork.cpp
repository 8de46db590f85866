/*
 * Answers ground-plane queries over a set of lanes by scanning every waypoint, so height
 * differences do not count. Awake settles the lane list that both queries then walk.
 */
#include "packages/traffic/RoadNetwork.h"

#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "packages/traffic/TrafficLane.h"

using engine::Vector3;

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

}  // namespace

void RoadNetwork::Awake() {
    if (lanes.empty()) lanes = GetComponentsInChildren<TrafficLane>(true);
    // The queries dereference each lane unchecked, so empty entries must go first.
    std::erase(lanes, nullptr);
}

LanePoint RoadNetwork::NearestPoint(Vector3 position) const {
    LanePoint best;
    float bestDistance = engine::Mathf::Infinity;
    for (TrafficLane* lane : lanes) {
        int index = lane->NearestIndex(position);
        // A lane without waypoints reports -1 and is passed over.
        if (index < 0) continue;
        float d = FlatDistance(lane->PointPosition(index), position);
        // Strictly less, so on a tie the lane listed first wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = {lane, index};
        }
    }
    return best;
}

void RoadNetwork::CollectPointsBetween(Vector3 centre, float minDistance, float maxDistance,
                                       std::vector<LanePoint>& out) const {
    out.clear();
    for (TrafficLane* lane : lanes)
        for (int i = 0; i < lane->pointCount(); ++i) {
            float d = FlatDistance(lane->PointPosition(i), centre);
            // Both ends count: with 15 and 60, points at exactly 15 or 60 are taken.
            if (d >= minDistance && d <= maxDistance) out.push_back({lane, i});
        }
}

HT_REFLECT(RoadNetwork, engine::Component) {
    type.Field("lanes", &RoadNetwork::lanes);
}
