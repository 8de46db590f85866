#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "packages/traffic/SpawnBackoff.h"
#include "packages/traffic/SpawnPoints.h"

class RoadNetwork;
class TrafficPool;

// A spawner's attempts round its focus, shared by the car and the walker spawners: an attempt
// runs when due (backing off after one that placed nothing; at once when the focus has moved
// on or something went back to the pool), gathers the clear points of the ring for the copies
// that are out, and places up to the wanted number.
class SpawnRound {
  public:
    // Something went back to the pool: the next attempt is due at once.
    void Reset() { backoff_.Reset(); }
    // One attempt if due: `spawnOne` places a copy at one of points().clear() (and Occupy()s
    // it), false when it could not; it is called until it fails or `wanted` are placed.
    void Attempt(const RoadNetwork& network, const SpawnPoints::Ring& ring, const TrafficPool& pool,
                 int64_t nowMicros, int wanted, const std::function<bool()>& spawnOne);

    SpawnPoints& points() { return points_; }
    // Attempts made so far.
    int attempts() const { return attempts_; }

  private:
    SpawnPoints points_;
    SpawnBackoff backoff_;
    engine::Vector3 missedAt_;
    std::vector<engine::Vector3> occupied_;
    int attempts_ = 0;
};
