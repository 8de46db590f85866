#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "packages/traffic/LanePoint.h"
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
// knocked down back into the pool. Rests while pedestrianParent is hidden.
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

    void Awake() override;
    void Update() override;

  private:
    bool Resting() const;
    void DespawnFar();
    void SpawnOne();
    bool PointClear(LanePoint point) const;

    TrafficPool pool_;
    std::vector<LanePoint> candidates_;
};
