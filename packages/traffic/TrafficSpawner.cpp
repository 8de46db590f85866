/*
 * Keeps a ring of traffic round the focus by recycling pooled cars. Each Update first takes back
 * hidden and distant cars, then fills the shortfall a few cars at a time through round_, which
 * calls SpawnOne. The pool counts every copy that is out, while Managed leaves out those the
 * player has taken, and the gap between the two counts matters when spawning.
 */
#include "packages/traffic/TrafficSpawner.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Height is left out, so a car on a bridge right above the focus counts as near.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

}  // namespace

void TrafficSpawner::Awake() {
    if (!focus) focus = &transform();
    // Null entries go as well, which lets SpawnOne dereference whichever template it draws.
    std::erase_if(carTemplates, [this](const GameObject* original) {
        if (original && original->GetComponent<TrafficCar>()) return false;
        engine::Log::Warning("TrafficSpawner on " + gameObject().Path() + ": car template " +
                             (original ? original->name() : std::string("(missing)")) +
                             " has no TrafficCar; left out");
        return true;
    });
}

// A copy without a TrafficCar is remembered as null, so the search isn't repeated for it. The key
// is the copy's address, which relies on pooled copies living on between uses.
TrafficCar* TrafficSpawner::CarOf(const GameObject& copy) const {
    auto found = carOf_.find(&copy);
    if (found == carOf_.end()) found = carOf_.emplace(&copy, copy.GetComponent<TrafficCar>()).first;
    return found->second;
}

bool TrafficSpawner::Managed(const GameObject& copy) const {
    const TrafficCar* car = CarOf(copy);
    return car && !car->playerControlled() && car->enabled();
}

bool TrafficSpawner::Resting() const {
    return !network || !focus || (trafficCarParent && !trafficCarParent->activeInHierarchy());
}

int TrafficSpawner::activeCars() const {
    int count = 0;
    pool_.ForEachActive([this, &count](const GameObject& copy) {
        if (Managed(copy)) ++count;
    });
    return count;
}

std::vector<TrafficCar*> TrafficSpawner::Cars() const {
    std::vector<TrafficCar*> cars;
    pool_.ForEachActive([this, &cars](const GameObject& copy) {
        if (TrafficCar* car = CarOf(copy)) cars.push_back(car);
    });
    return cars;
}

void TrafficSpawner::DespawnAll() {
    // Releasing inside the walk works because the pool only changes a flag and its entries stay
    // where they are.
    pool_.ForEachActive([this](GameObject& copy) { pool_.Release(copy); });
}

void TrafficSpawner::Update() {
    if (Resting()) return;
    // Counted before reclaiming, so that a car hidden by other code also resets the round: with 12
    // out and one hidden, the count drops to 11 and differs.
    int before = pool_.activeCount();
    pool_.ReclaimInactive();
    if (DespawnFar() || pool_.activeCount() != before) round_.Reset();
    // With 10 of 12 cars active and spawnsPerFrame at 1, this asks for one. If maxCars is lowered
    // below the active count, the result is negative and nothing spawns, but no car is removed for
    // it either.
    int wanted = std::min(spawnsPerFrame, maxCars - activeCars());
    if (wanted > 0) SpawnSome(wanted);
}

bool TrafficSpawner::DespawnFar() {
    Vector3 centre = focus->position();
    // Never inside the spawn ring: cars would go as soon as they came.
    float radius = std::max(despawnRadius, spawnRadius);
    bool released = false;
    pool_.ForEachActive([&](GameObject& copy) {
        if (Managed(copy) && FlatDistance(copy.transform().position(), centre) > radius) {
            pool_.Release(copy);
            released = true;
        }
    });
    return released;
}

void TrafficSpawner::SpawnSome(int wanted) {
    if (carTemplates.empty()) return;
    round_.Attempt(*network, {focus->position(), minSpawnDistance, spawnRadius, spawnClearance},
                   pool_, world().time().gameMicros, wanted, [this] { return SpawnOne(); });
}

// Places one car at a clear point of the ring; false when none is left or every copy is out.
bool TrafficSpawner::SpawnOne() {
    const std::vector<LanePoint>& candidates = round_.points().clear();
    if (candidates.empty()) return false;
    // Both draws below use the world's random source, so adding, dropping or swapping one changes
    // the traffic that a given seed produces.
    engine::Random& random = world().random();
    LanePoint point = candidates[random.Range(0, static_cast<int>(candidates.size()))];
    const GameObject& original =
        *carTemplates[random.Range(0, static_cast<int>(carTemplates.size()))];
    // Cars the player took are out of the pool but not traffic any more.
    int taken = pool_.activeCount() - activeCars();
    // The limit grows by the taken cars: with maxCars at 12 and one car taken it is 13, so traffic
    // can still reach 12.
    GameObject* copy = pool_.Acquire(world(), original, trafficCarParent, maxCars + taken);
    if (!copy) return false;
    TrafficCar* car = CarOf(*copy);
    if (!car) {
        pool_.Release(*copy);
        return false;
    }
    // A reused car may have been disabled, stopped or player-driven, so its driving state is
    // restored first. It is placed while still inactive and switched on last, so it wakes already
    // on its lane.
    car->network = network;
    car->SetEnabled(true);
    car->Resume();
    car->SetPlayerControlled(false);
    car->PlaceAt(point, spawnHeight);
    copy->SetActive(true);
    if (auto* body = copy->GetComponent<engine::Rigidbody>()) {
        // A pooled body still holds the speed it had when it went.
        body->SetVelocity(Vector3::Zero());
        body->SetAngularVelocity(Vector3::Zero());
    }
    // SpawnOne may run again on the same set of points when spawnsPerFrame is above 1, so the set
    // has to learn of this car now.
    round_.points().Occupy(copy->transform().position());
    return true;
}

HT_REFLECT(TrafficSpawner, engine::Component) {
    type.Field("carTemplates", &TrafficSpawner::carTemplates);
    type.Field("network", &TrafficSpawner::network);
    type.Field("focus", &TrafficSpawner::focus);
    type.Field("trafficCarParent", &TrafficSpawner::trafficCarParent);
    type.Field("maxCars", &TrafficSpawner::maxCars);
    type.Field("spawnRadius", &TrafficSpawner::spawnRadius);
    type.Field("despawnRadius", &TrafficSpawner::despawnRadius);
    type.Field("minSpawnDistance", &TrafficSpawner::minSpawnDistance);
    type.Field("spawnClearance", &TrafficSpawner::spawnClearance);
    type.Field("spawnHeight", &TrafficSpawner::spawnHeight);
    type.Field("spawnsPerFrame", &TrafficSpawner::spawnsPerFrame);
    type.Method("DespawnAll", &TrafficSpawner::DespawnAll);
}
