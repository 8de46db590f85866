#pragma once

#include <optional>

#include "engine/math/Vector3.h"

namespace app {

// Where a car driving down a road aims so that it keeps to its own, right-hand lane: a point a
// little ahead of it in that lane, rather than the target itself. Aiming straight at a target
// far down the road (the centre of the next crossing, a marker in the other lane) runs the
// block on the line between them, across the middle or in the oncoming lane.
//
// The road is the town's slab a little way towards the target: a long box on the Road layer,
// its centre line along its long side (content/scenes/gameplay/README.md). Looking ahead finds
// the road beyond a crossing (whose slab belongs to the crossing road) and the road the car
// turns into there. Only where the car is on that road (or just beside it) and the target
// lies down it is there a lane to keep; on a lot, away from the road, with the target off it
// or near, the car heads for the target itself.
class LaneKeeper {
  public:
    static constexpr int kRoadLayer = 13;
    // Lane centres lie this far right of the centre line, in the direction of travel.
    static constexpr float kLaneOffset = 1.75f;
    // How far ahead in the lane it aims: far enough not to weave, near enough to come back
    // into the lane within a few car lengths.
    static constexpr float kLookAhead = 15.0f;
    // Inside this distance along the road it heads for the target, wherever that lies.
    static constexpr float kFinalApproach = 20.0f;
    // A car pushed off the road by up to this much (onto the kerb, a sidewalk) still steers
    // back into its lane rather than along the kerb towards the target.
    static constexpr float kBesideRoad = 6.0f;
    // A slab at least this many times as long as it is wide is a stretch of road.
    static constexpr float kRoadAspect = 3.0f;

    // The point to steer at from `position` on the way to `target`; none when there is no
    // lane to keep (see above).
    static std::optional<engine::Vector3> Aim(const engine::Vector3& position,
                                              const engine::Vector3& target);

  private:
    // A stretch of road on the ground: its centre, unit direction along it and half its width.
    struct Road {
        engine::Vector3 centre;
        engine::Vector3 along;
        float halfWidth = 0.0f;
    };

    static std::optional<engine::Vector3> AimOnRoad(const Road& road,
                                                    const engine::Vector3& position,
                                                    const engine::Vector3& target);
    // The road slab under `point`, if any.
    static std::optional<Road> RoadUnder(const engine::Vector3& point);
};

}  // namespace app
