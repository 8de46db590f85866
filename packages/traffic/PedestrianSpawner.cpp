#include "packages/traffic/PedestrianSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficLane.h"

using engine::GameObject;
using engine::Vector3;

namespace {

float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

}  // namespace

void PedestrianSpawner::Awake() {
    if (!focus) focus = &transform();
    std::erase_if(pedestrianTemplates, [this](const GameObject* original) {
        if (original && original->GetComponent<Pedestrian>()) return false;
        engine::Log::Warning("PedestrianSpawner on " + gameObject().Path() +
                             ": pedestrian template " +
                             (original ? original->name() : std::string("(missing)")) +
                             " has no Pedestrian; left out");
        return true;
    });
}

bool PedestrianSpawner::Resting() const {
    return !sidewalks || !focus || (pedestrianParent && !pedestrianParent->activeInHierarchy());
}

std::vector<Pedestrian*> PedestrianSpawner::Pedestrians() const {
    std::vector<Pedestrian*> out;
    pool_.ForEachActive([&out](const GameObject& copy) {
        if (Pedestrian* p = copy.GetComponent<Pedestrian>()) out.push_back(p);
    });
    return out;
}

void PedestrianSpawner::DespawnAll() {
    pool_.ForEachActive([this](GameObject& copy) { pool_.Release(copy); });
}

void PedestrianSpawner::Update() {
    if (Resting()) return;
    pool_.ReclaimInactive();
    DespawnFar();
    for (int i = 0; i < spawnsPerFrame && pool_.activeCount() < maxPedestrians; ++i) SpawnOne();
}

void PedestrianSpawner::DespawnFar() {
    Vector3 centre = focus->position();
    float radius = std::max(despawnRadius, spawnRadius);
    pool_.ForEachActive([&](GameObject& copy) {
        if (FlatDistance(copy.transform().position(), centre) > radius) pool_.Release(copy);
    });
}

bool PedestrianSpawner::PointClear(LanePoint point) const {
    Vector3 spot = point.lane->PointPosition(point.index);
    bool clear = true;
    pool_.ForEachActive([&](const GameObject& copy) {
        if (FlatDistance(copy.transform().position(), spot) < spawnClearance) clear = false;
    });
    return clear;
}

void PedestrianSpawner::SpawnOne() {
    if (pedestrianTemplates.empty()) return;
    sidewalks->CollectPointsBetween(focus->position(), minSpawnDistance, spawnRadius, candidates_);
    std::erase_if(candidates_, [this](LanePoint p) { return !PointClear(p); });
    if (candidates_.empty()) return;
    engine::Random& random = world().random();
    LanePoint point = candidates_[random.Range(0, static_cast<int>(candidates_.size()))];
    const GameObject& original =
        *pedestrianTemplates[random.Range(0, static_cast<int>(pedestrianTemplates.size()))];
    GameObject* copy = pool_.Acquire(world(), original, pedestrianParent, maxPedestrians);
    if (!copy) return;
    Pedestrian* walker = copy->GetComponent<Pedestrian>();
    if (!walker) {
        pool_.Release(*copy);
        return;
    }
    walker->network = sidewalks;
    walker->PlaceAt(point);
    copy->SetActive(true);
}

HT_REFLECT(PedestrianSpawner, engine::Component) {
    type.Field("pedestrianTemplates", &PedestrianSpawner::pedestrianTemplates);
    type.Field("sidewalks", &PedestrianSpawner::sidewalks);
    type.Field("focus", &PedestrianSpawner::focus);
    type.Field("pedestrianParent", &PedestrianSpawner::pedestrianParent);
    type.Field("maxPedestrians", &PedestrianSpawner::maxPedestrians);
    type.Field("spawnRadius", &PedestrianSpawner::spawnRadius);
    type.Field("despawnRadius", &PedestrianSpawner::despawnRadius);
    type.Field("minSpawnDistance", &PedestrianSpawner::minSpawnDistance);
    type.Field("spawnClearance", &PedestrianSpawner::spawnClearance);
    type.Field("spawnsPerFrame", &PedestrianSpawner::spawnsPerFrame);
    type.Method("DespawnAll", &PedestrianSpawner::DespawnAll);
}
