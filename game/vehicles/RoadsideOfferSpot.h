#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "packages/traffic/LanePoint.h"

class RoadNetwork;

// The spot where a car offered to a walking player is put down: kept on the nearest driving
// lane a few metres ahead of the character, facing along the lane, so that the car lands where
// the player is looking and on a road it can be driven off. The spot does not move while the
// player drives (the offer then places the car beside the driven one).
class RoadsideOfferSpot : public engine::Component {
  public:
    RoadNetwork* roads = nullptr;
    float aheadDistance = 8.0f;    // m in front of the character to look for the road
    float minDistance = 5.0f;      // m; never closer to the character than this
    float searchRadius = 40.0f;    // m round the character
    float heightAboveRoad = 0.6f;  // m from the lane to the car's pivot

    void LateUpdate() override;

  private:
    // The lane point within reach nearest to `target`; invalid when the roads are out of reach.
    LanePoint ChoosePoint(engine::Vector3 character, engine::Vector3 target);

    std::vector<LanePoint> candidates_;
};
