/*
 * Runs one spawn attempt if the backoff allows it: records where the active copies are, finds the
 * clear points, then calls spawnOne in turn.
 */
#include "packages/traffic/SpawnRound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "packages/traffic/TrafficPool.h"

void SpawnRound::Attempt(const RoadNetwork& network, const SpawnPoints::Ring& ring,
                         const TrafficPool& pool, int64_t nowMicros, int wanted,
                         const std::function<bool()>& spawnOne) {
    const engine::Vector3 flat(ring.centre.x - missedAt_.x, 0.0f, ring.centre.z - missedAt_.z);
    // Measured from the last miss. After a success missedAt_ may be old, but the reset then
    // changes nothing.
    if (flat.magnitude() > SpawnPoints::kMoveOnDistance) backoff_.Reset();
    if (!backoff_.Due(nowMicros)) return;
    ++attempts_;
    occupied_.clear();
    pool.ForEachActive([this](const engine::GameObject& copy) {
        occupied_.push_back(copy.transform().position());
    });
    points_.Find(network, ring, occupied_);
    bool placed = false;
    for (int i = 0; i < wanted; ++i) {
        if (!spawnOne()) break;
        placed = true;
    }
    // One placement is enough to clear the wait, even if fewer than wanted succeeded.
    if (placed) {
        backoff_.Placed();
    } else {
        backoff_.Missed(nowMicros);
        missedAt_ = ring.centre;
    }
}
