/*
 * Tops up a pool of walkers around a moving focus. Update first takes back walkers that went
 * inactive or strayed too far, then hands round_ the ring, the pool and a callback. When an
 * attempt is due, round_ finds the clear waypoints and calls SpawnOne until enough are placed or
 * one call fails. SpawnOne reads the point list that round_ has just filled, so it belongs inside
 * an attempt and not on its own.
 */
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

// SpawnOne dereferences a template without a null test and relies on this filter having dropped
// the empty entries.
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

// A null parent does not count as hidden; only a parent that is set and inactive in the hierarchy
// stops the spawner.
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
    // Counted before the reclaim, so that walkers lost there cancel the backoff just as those
    // released by DespawnFar do.
    int before = pool_.activeCount();
    pool_.ReclaimInactive();
    if (DespawnFar() || pool_.activeCount() != before) round_.Reset();
    // Zero or negative at or above the cap: lowering maxPedestrians from 10 to 6 with 8 out gives
    // -2, so nothing spawns and the extra walkers stay until they leave by themselves.
    int wanted = std::min(spawnsPerFrame, maxPedestrians - pool_.activeCount());
    if (wanted > 0) SpawnSome(wanted);
}

bool PedestrianSpawner::DespawnFar() {
    Vector3 centre = focus->position();
    // With a despawn radius of 40 and a spawn radius of 60, 60 counts; otherwise walkers placed at
    // 50 would go straight back to the pool.
    float radius = std::max(despawnRadius, spawnRadius);
    bool released = false;
    pool_.ForEachActive([&](GameObject& copy) {
        if (FlatDistance(copy.transform().position(), centre) > radius) {
            pool_.Release(copy);
            released = true;
        }
    });
    return released;
}

void PedestrianSpawner::SpawnSome(int wanted) {
    if (pedestrianTemplates.empty()) return;
    round_.Attempt(*sidewalks, {focus->position(), minSpawnDistance, spawnRadius, spawnClearance},
                   pool_, world().time().gameMicros, wanted, [this] { return SpawnOne(); });
}

// Places one walker at a clear point of the ring; false when none is left or every copy is out.
bool PedestrianSpawner::SpawnOne() {
    const std::vector<LanePoint>& candidates = round_.points().clear();
    if (candidates.empty()) return false;
    engine::Random& random = world().random();
    // Copied, not referenced: Occupy below rewrites the list behind candidates.
    LanePoint point = candidates[random.Range(0, static_cast<int>(candidates.size()))];
    const GameObject& original =
        *pedestrianTemplates[random.Range(0, static_cast<int>(pedestrianTemplates.size()))];
    GameObject* copy = pool_.Acquire(world(), original, pedestrianParent, maxPedestrians);
    if (!copy) return false;
    Pedestrian* walker = copy->GetComponent<Pedestrian>();
    if (!walker) {
        pool_.Release(*copy);
        return false;
    }
    // The network and the place are set before the copy is switched on, so code that runs on
    // activation already finds them.
    walker->network = sidewalks;
    walker->PlaceAt(point);
    copy->SetActive(true);
    // Removes the points now too close, so the next walker of the same attempt cannot pick one
    // beside this walker.
    round_.points().Occupy(copy->transform().position());
    return true;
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
