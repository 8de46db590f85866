// The road traffic's cost per frame (one fixed step), against a baseline in the same run: 20
// traffic cars driving a looped road round a block (lane following, gap keeping, the forward
// sensor, the vehicle physics beneath) and 10 pedestrians walking the sidewalks, against the
// same world with the traffic stopped: cars parked, engine off and asleep, walkers standing,
// spawners off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/PedestrianSpawner.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarWheel.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::GameObject;
using engine::Vector3;

// Builds a small world with flat ground, a square road loop, a slightly larger sidewalk loop and a
// spawner for each, and steps it on a manual clock. The TrafficTown constructor does all the
// building, settling and, if asked, parking, so callers time nothing but Frame. The benchmark
// measures a stopped town first, destroys its world, then builds a driving one and measures that.
// Both share the same setup up to the point of parking, which keeps the two averages comparable.
constexpr int kCars = 20;
constexpr int kPedestrians = 10;

struct TrafficTown {
    // Declared before the world, which is built from it, so it is constructed first and destroyed
    // last.
    engine::ManualClock clock;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>(clock);
    TrafficSpawner* cars = nullptr;
    PedestrianSpawner* walkers = nullptr;

    explicit TrafficTown(bool driving) {
        GameObject& ground = world->CreateObject("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, the height of the
        // waypoints.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {800, 1, 800};
        auto& roads = world->CreateObject("Roads").AddComponent<RoadNetwork>();
        // Sides are 200 m with 10 waypoints each, so 20 m apart. The sidewalk's sides are 216 m
        // with 5 each, so 43.2 m apart.
        roads.lanes.push_back(&Loop(roads.gameObject(), 100.0f, 10, true));
        auto& sidewalks = world->CreateObject("Sidewalks").AddComponent<RoadNetwork>();
        sidewalks.lanes.push_back(&Loop(sidewalks.gameObject(), 108.0f, 5, false));

        cars = &world->CreateObject("TrafficSpawn").AddComponent<TrafficSpawner>();
        cars->carTemplates = {&CarTemplate()};
        cars->network = &roads;
        cars->trafficCarParent = &world->CreateObject("TrafficCars");
        cars->maxCars = kCars;
        cars->minSpawnDistance = 0.0f;
        // The loops' corners lie about 141 m and 153 m from the origin, so a 300 m circle round it
        // covers both.
        cars->spawnRadius = cars->despawnRadius = 300.0f;
        cars->spawnsPerFrame = kCars;
        walkers = &world->CreateObject("PedestrianSpawn").AddComponent<PedestrianSpawner>();
        walkers->pedestrianTemplates = {&WalkerTemplate()};
        walkers->sidewalks = &sidewalks;
        walkers->maxPedestrians = kPedestrians;
        walkers->minSpawnDistance = 0.0f;
        walkers->spawnRadius = walkers->despawnRadius = 300.0f;
        walkers->spawnsPerFrame = kPedestrians;

        // 150 frames of 20 ms are 3 simulated seconds. The 100 frames after the optional parking
        // add 2 more in either variant.
        for (int i = 0; i < 150; ++i) Frame();  // on their wheels and up to speed
        if (!driving) Park();
        for (int i = 0; i < 100; ++i) Frame();
    }

    // A square loop `half` metres from the centre, `perSide` waypoints a side.
    TrafficLane& Loop(GameObject& network, float half, int perSide, bool road) {
        GameObject& laneObject = world->CreateObject(road ? "Road" : "Sidewalk", &network);
        const Vector3 corners[] = {
            {-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < perSide; ++k) {
                // t stops short of 1, so each corner is made once, as the first point of the next
                // side. On the road's first side k = 9 gives t = 0.9 and x = 80, and the second
                // side then starts at x = 100. The modulo leads the fourth side back to the first
                // corner.
                float t = static_cast<float>(k) / static_cast<float>(perSide);
                GameObject& point = world->CreateObject("Waypoint", &laneObject);
                point.transform().SetPosition(
                    Vector3::Lerp(corners[side], corners[(side + 1) % 4], t));
            }
        TrafficLane& lane = laneObject.AddComponent<TrafficLane>();
        // Comes after the loop so that all the waypoints are already children of the lane object.
        lane.Rebuild();
        return lane;
    }
    GameObject& CarTemplate() {
        GameObject& car = world->CreateTemplate("TrafficCar");
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 1200.0f;
        CarController& controller = car.AddComponent<CarController>();
        const Vector3 spots[] = {{-0.8f, -0.2f, 1.35f},
                                 {0.8f, -0.2f, 1.35f},
                                 {-0.8f, -0.2f, -1.35f},
                                 {0.8f, -0.2f, -1.35f}};
        // Same order as the spots, front left, front right, rear left, rear right, because one
        // index picks both. Pointers to the controller's fields let the loop fill them in;
        // changing one list means changing the other.
        CarWheel** slots[] = {&controller.frontLeftWheel, &controller.frontRightWheel,
                              &controller.rearLeftWheel, &controller.rearRightWheel};
        for (int w = 0; w < 4; ++w) {
            GameObject& wheel = world->CreateObject("Wheel", &car);
            wheel.transform().SetLocalPosition(spots[w]);
            *slots[w] = &wheel.AddComponent<CarWheel>();
            world->CreateObject("Visible", &wheel);
        }
        car.AddComponent<TrafficCar>();
        return car;
    }
    GameObject& WalkerTemplate() {
        GameObject& walker = world->CreateTemplate("Pedestrian");
        auto& capsule = walker.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        // A kinematic body is not pushed about by gravity or collisions.
        walker.AddComponent<engine::Rigidbody>().isKinematic = true;
        walker.AddComponent<Pedestrian>();
        return walker;
    }
    // Brought to a standstill by their AI first, so the bodies can stay asleep.
    void Park() {
        for (TrafficCar* car : cars->Cars()) car->Stop();
        // 200 frames give the cars 4 simulated seconds to brake before their AI is switched off.
        for (int i = 0; i < 200; ++i) Frame();
        for (TrafficCar* car : cars->Cars()) {
            // The AI goes off before the engine is killed and the body put to sleep, so it cannot
            // act on the car in later frames.
            car->SetEnabled(false);
            car->car->KillEngine();
            car->car->body()->Sleep();
        }
        // The walkers stay enabled and awake at zero speed, so whatever they still do per frame is
        // part of the baseline.
        for (Pedestrian* walker : walkers->Pedestrians()) walker->walkSpeed = 0.0f;
        // Parked cars count as taken by the player: a running spawner would bring new ones.
        cars->SetEnabled(false);
        walkers->SetEnabled(false);
    }
    void Frame() {
        clock.AdvanceMicros(20000);  // exactly one fixed step
        world->Step();
    }
    float SlowestKmh() const {
        // Starts above any real speed, so the first car replaces it; with no cars the result stays
        // 1e9.
        float slowest = 1e9f;
        for (TrafficCar* car : cars->Cars()) slowest = std::min(slowest, car->car->speed());
        return slowest;
    }
};

void BM_TrafficFrame20Cars10Pedestrians(benchmark::State& state) {
    TrafficTown parked(false);
    auto start = Clock::now();
    constexpr int kBaselineFrames = 1000;
    for (int i = 0; i < kBaselineFrames; ++i) parked.Frame();
    double baseline = std::chrono::duration<double>(Clock::now() - start).count() / kBaselineFrames;
    // Frees the parked world, so only one town exists while the driving one is built and timed.
    parked.world.reset();

    TrafficTown driving(true);
    // Taken after the constructor has settled the town, so the initial spawning does not count
    // towards new_objects.
    size_t objects = driving.world->objectCount();
    double measured = 0;
    for (auto _ : state) {
        // The clock is read right around the frame, which leaves the benchmark loop's own overhead
        // out of the sum.
        auto frameStart = Clock::now();
        driving.Frame();
        measured += std::chrono::duration<double>(Clock::now() - frameStart).count();
    }
    double perFrame = measured / static_cast<double>(state.iterations());
    state.counters["frame_us"] = perFrame * 1e6;
    state.counters["stopped_frame_us"] = baseline * 1e6;
    state.counters["ratio_to_baseline"] = perFrame / baseline;
    state.counters["cars"] = driving.cars->activeCars();
    state.counters["pedestrians"] = driving.walkers->activePedestrians();
    state.counters["slowest_kmh"] = driving.SlowestKmh();  // cars may wait behind others
    // Steady traffic makes no objects.
    state.counters["new_objects"] = static_cast<double>(driving.world->objectCount() - objects);
}
BENCHMARK(BM_TrafficFrame20Cars10Pedestrians);

}  // namespace
