/*
 * Finds the waypoints in a ring that are clear of occupants, in two stages. A wide set of points
 * around the focus is cached and reused while the focus stays close; each Find then filters it
 * against the exact ring and a freshly built grid of occupants. Occupy thins the result as copies
 * are placed, using the clearance of the last Find.
 */
#include "packages/traffic/SpawnPoints.h"

#include <algorithm>
#include <cmath>

#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficLane.h"

using engine::Vector3;

namespace {

// The same sum the network and the spawners use, so that the edges of the ring agree.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

}  // namespace

// The returned reference is to clear_ itself, so Occupy and the next Find change what the caller
// sees.
const std::vector<LanePoint>& SpawnPoints::Find(const RoadNetwork& network, const Ring& ring,
                                                const std::vector<Vector3>& occupied) {
    GatherIfMoved(network, ring);
    BuildGrid(occupied, ring.clearance);
    clear_.clear();
    nearPositions_.clear();
    for (const Near& n : near_) {
        // near_ reaches beyond the ring, so the distance is tested again from the present centre.
        float d = FlatDistance(n.position, ring.centre);
        if (d < ring.minDistance || d > ring.maxDistance || Blocked(n.position)) continue;
        clear_.push_back(n.point);
        nearPositions_.push_back(n.position);
    }
    return clear_;
}

void SpawnPoints::Occupy(Vector3 position) {
    // Compacts both lists in place and in step; kept never passes i, so no unread entry is
    // overwritten.
    size_t kept = 0;
    for (size_t i = 0; i < clear_.size(); ++i) {
        if (FlatDistance(position, nearPositions_[i]) < clearance_) continue;
        clear_[kept] = clear_[i];
        nearPositions_[kept++] = nearPositions_[i];
    }
    clear_.resize(kept);
    nearPositions_.resize(kept);
}

void SpawnPoints::GatherIfMoved(const RoadNetwork& network, const Ring& ring) {
    // Clearance is not compared because it does not affect which points are gathered; the grid
    // takes it anew on every Find.
    bool same = gathered_ && network_ == &network &&
                gatheredRing_.minDistance == ring.minDistance &&
                gatheredRing_.maxDistance == ring.maxDistance &&
                FlatDistance(gatheredRing_.centre, ring.centre) <= kMoveOnDistance;
    if (same) return;
    // Every point that can be in the ring while the focus stays within kMoveOnDistance of
    // here (the triangle inequality), in the network's order.
    near_.clear();
    // A ring of 15 to 60 gathers 5 to 70: a point 66 m from the old centre may be 58 m away once
    // the focus has moved 8 m.
    float lo = ring.minDistance - kMoveOnDistance;
    float hi = ring.maxDistance + kMoveOnDistance;
    for (TrafficLane* lane : network.lanes)
        for (int i = 0; i < lane->pointCount(); ++i) {
            Vector3 p = lane->PointPosition(i);
            float d = FlatDistance(p, ring.centre);
            if (d >= lo && d <= hi) near_.push_back({{lane, i}, p});
        }
    gathered_ = true;
    network_ = &network;
    gatheredRing_ = ring;
}

// Cell (1, 2) gives 4000039. Far-apart cells could share a key, but that costs only extra distance
// tests, since Blocked measures each match.
int64_t SpawnPoints::CellKey(int64_t cx, int64_t cz) const {
    return cx * 4'000'037LL + cz;
}

void SpawnPoints::BuildGrid(const std::vector<Vector3>& occupied, float clearance) {
    clearance_ = clearance;
    // The floor of 0.5 keeps the division below from dividing by zero when the clearance is 0.
    cellSize_ = std::max(clearance, 0.5f);
    grid_.clear();
    for (Vector3 p : occupied) {
        // Floor, not a plain cast: with 2 m cells, x = -0.5 belongs to cell -1, while a cast would
        // put it in cell 0.
        auto cx = static_cast<int64_t>(std::floor(p.x / cellSize_));
        auto cz = static_cast<int64_t>(std::floor(p.z / cellSize_));
        grid_.emplace_back(CellKey(cx, cz), p);
    }
    // Blocked finds each cell by binary search, so the entries must be in key order.
    std::sort(grid_.begin(), grid_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

bool SpawnPoints::Blocked(Vector3 spot) const {
    if (grid_.empty() || clearance_ <= 0.0f) return false;
    // The cell is at least the clearance wide, so anything nearer lies in the 3x3 round it.
    auto cx = static_cast<int64_t>(std::floor(spot.x / cellSize_));
    auto cz = static_cast<int64_t>(std::floor(spot.z / cellSize_));
    auto byKey = [](const std::pair<int64_t, Vector3>& e, int64_t key) { return e.first < key; };
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dz = -1; dz <= 1; ++dz) {
            int64_t key = CellKey(cx + dx, cz + dz);
            auto it = std::lower_bound(grid_.begin(), grid_.end(), key, byKey);
            for (; it != grid_.end() && it->first == key; ++it)
                if (FlatDistance(it->second, spot) < clearance_) return true;
        }
    return false;
}
