#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "packages/traffic/LanePoint.h"

class RoadNetwork;

// The waypoints a spawner may use round its focus: those of the network within the spawn ring
// and clear of everything already out. The network's points near the focus are kept between
// attempts and gathered again only once the focus has moved on, and the clearance test looks
// only at the occupants of the neighbouring grid cells, so an attempt costs about the points in
// the ring plus the occupants, not their product. The answer is exactly what gathering every
// point afresh and testing it against every occupant would give, in the network's order.
class SpawnPoints {
  public:
    struct Ring {
        engine::Vector3 centre;
        float minDistance = 0.0f;
        float maxDistance = 0.0f;
        float clearance = 0.0f;  // from any occupant, on the ground plane
    };

    // Replaces the clear points for the ring, with `occupied` the positions of what is out.
    const std::vector<LanePoint>& Find(const RoadNetwork& network, const Ring& ring,
                                       const std::vector<engine::Vector3>& occupied);
    // Something was placed at `position`: the clear points now too close to it go.
    void Occupy(engine::Vector3 position);
    const std::vector<LanePoint>& clear() const { return clear_; }
    // Forgets the gathered points (the network changed).
    void Forget() { gathered_ = false; }

    // How far the focus may move before the points near it are gathered again (m); a spawner
    // that moved this far since its last miss tries again at once.
    static constexpr float kMoveOnDistance = 10.0f;

  private:
    struct Near {
        LanePoint point;
        engine::Vector3 position;
    };

    void GatherIfMoved(const RoadNetwork& network, const Ring& ring);
    void BuildGrid(const std::vector<engine::Vector3>& occupied, float clearance);
    bool Blocked(engine::Vector3 spot) const;
    int64_t CellKey(int64_t cx, int64_t cz) const;

    bool gathered_ = false;
    const RoadNetwork* network_ = nullptr;
    Ring gatheredRing_;
    std::vector<Near> near_;
    std::vector<engine::Vector3> nearPositions_;  // of clear_, for Occupy
    std::vector<LanePoint> clear_;
    float cellSize_ = 1.0f;
    float clearance_ = 0.0f;
    std::vector<std::pair<int64_t, engine::Vector3>> grid_;  // sorted by cell key
};
