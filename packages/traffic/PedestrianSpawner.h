#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "packages/traffic/SpawnRound.h"
#include "packages/traffic/TrafficPool.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class Pedestrian;
class RoadNetwork;

// Keeps up to maxPedestrians walkers (copies of the templates, each carrying a Pedestrian)
// on the sidewalk lanes round the focus: new ones at waypoints between minSpawnDistance and
// spawnRadius from it, far ones (beyond despawnRadius) and those that went away after being
// knocked down back into the pool. Rests while pedestrianParent is hidden. Like the car
// spawner, it backs off after a frame whose attempts placed nobody.
class PedestrianSpawner : public engine::Component {
  public:
    std::vector<engine::GameObject*> pedestrianTemplates;
    RoadNetwork* sidewalks = nullptr;
    engine::Transform* focus = nullptr;  // this object's transform unless set
    engine::GameObject* pedestrianParent = nullptr;
    int maxPedestrians = 10;
    float spawnRadius = 60.0f;       // m
    float despawnRadius = 80.0f;     // m
    float minSpawnDistance = 15.0f;  // m
    float spawnClearance = 2.0f;     // m from any other walker at the spawn point
    int spawnsPerFrame = 1;

    int activePedestrians() const { return pool_.activeCount(); }
    int createdPedestrians() const { return pool_.createdCount(); }
    std::vector<Pedestrian*> Pedestrians() const;
    void DespawnAll();

    // Frames in which it looked for spawn points so far.
    int spawnAttempts() const { return round_.attempts(); }

    void Awake() override;
    void Update() override;

  private:
    bool Resting() const;
    // True when a walker went back to the pool.
    bool DespawnFar();
    void SpawnSome(int wanted);
    bool SpawnOne();

    TrafficPool pool_;
    SpawnRound round_;
};
