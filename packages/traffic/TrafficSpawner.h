#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "packages/traffic/SpawnRound.h"
#include "packages/traffic/TrafficPool.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class RoadNetwork;
class TrafficCar;

// Keeps the town's traffic round the focus (the active camera, moved there by the game):
// up to maxCars traffic cars within spawnRadius of it. Cars go back to the pool once farther
// than despawnRadius; new ones are copies of the car templates (each carrying a TrafficCar),
// placed at lane waypoints at least minSpawnDistance from the focus, so that none pops up in
// plain view, and clear of other cars. Choices come from the world's seeded random source.
// A frame whose attempts place nothing (no clear point, every copy out) backs the spawner off
// (SpawnBackoff) until a car goes, the focus moves on, or the wait is over.
//
// Every car is a child of trafficCarParent; while the game hides that object, the spawner
// rests. A car the player has taken (its TrafficCar not driving) is neither counted nor
// despawned.
class TrafficSpawner : public engine::Component {
  public:
    std::vector<engine::GameObject*> carTemplates;
    RoadNetwork* network = nullptr;
    engine::Transform* focus = nullptr;  // this object's transform unless set
    engine::GameObject* trafficCarParent = nullptr;
    int maxCars = 12;
    float spawnRadius = 120.0f;      // m
    float despawnRadius = 160.0f;    // m
    float minSpawnDistance = 40.0f;  // m
    float spawnClearance = 10.0f;    // m from any other car at the spawn point
    float spawnHeight = 1.0f;        // m above the waypoint
    int spawnsPerFrame = 1;

    int activeCars() const;  // driving cars out of the pool
    int createdCars() const { return pool_.createdCount(); }
    int pooledCars() const { return pool_.idleCount(); }
    // Every car out of the pool, taken ones included.
    std::vector<TrafficCar*> Cars() const;
    // Sends every car back to the pool.
    void DespawnAll();

    // Frames in which it looked for spawn points so far.
    int spawnAttempts() const { return round_.attempts(); }

    void Awake() override;
    void Update() override;

  private:
    bool Resting() const;
    // True when a car went back to the pool.
    bool DespawnFar();
    void SpawnSome(int wanted);
    bool SpawnOne();
    // The copy's TrafficCar, found once per copy (the sums below run over every car each frame).
    TrafficCar* CarOf(const engine::GameObject& copy) const;
    // A car the AI drives; one the player took stays out of the spawner's sums.
    bool Managed(const engine::GameObject& copy) const;

    TrafficPool pool_;
    mutable std::unordered_map<const engine::GameObject*, TrafficCar*> carOf_;
    SpawnRound round_;
};
