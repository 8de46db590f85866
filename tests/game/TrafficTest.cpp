// The road traffic package in whole-world scenarios: cars on the vehicle controller driving a
// square loop round a block on a flat ground, the spawners round a moving focus, and walkers
// on a sidewalk, stepped in 0.02 s frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/PedestrianSpawner.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/SpawnPoints.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarAIDriver.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarWheel.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Measures in the ground plane. Height is dropped so that a car's or walker's origin above the
// road does not add to its distance from a waypoint or the focus.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

// Holds one world with a flat ground and an empty road network, and the builders the scenarios are
// put together from. A test lays lanes first, then places cars or walkers on them, then steps time
// with Frames or Seconds. Nothing moves between those calls, so positions read one after another
// belong to the same instant.
class TrafficTest : public ::testing::Test {
  protected:
    explicit TrafficTest(uint64_t seed = 12345)
        : world_(std::make_unique<engine::World>(clock_, seed)) {
        GameObject& ground = world_->CreateObject("Ground");
        // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, the height of the
        // waypoints.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {2000, 1, 2000};
        roads_ = &world_->CreateObject("Roads").AddComponent<RoadNetwork>();
    }

    // A square loop of 8 waypoints (corners and mid-sides), `half` metres from its centre,
    // driven anticlockwise seen from above.
    TrafficLane& SquareLoop(Vector3 centre, float half = 40.0f) {
        GameObject& laneObject = world_->CreateObject("Lane", &roads_->gameObject());
        // The order of the rows is the driving order: along +x first, then +z, -x and -z. Even
        // indices are corners and odd ones mid-sides. With the default half of 40 round the
        // origin, point 0 is at (-40, -40), point 1 at (0, -40) and point 2 at (40, -40).
        const float s[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                               {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
        for (const auto& p : s) {
            GameObject& point = world_->CreateObject("Waypoint", &laneObject);
            point.transform().SetPosition(centre + Vector3(p[0] * half, 0, p[1] * half));
        }
        TrafficLane& lane = laneObject.AddComponent<TrafficLane>();
        // Rebuild comes after the waypoints have been created and positioned under the lane's
        // object, since the lane is made of them.
        lane.Rebuild();
        roads_->lanes.push_back(&lane);
        return lane;
    }

    // A 1200 kg car, 1.8 × 0.6 × 4.2 m, on four wheels, with a TrafficCar: a template.
    GameObject& CarTemplate(std::string name = "TrafficCarTemplate") {
        GameObject& car = world_->CreateTemplate(std::move(name));
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 1200.0f;
        CarController& controller = car.AddComponent<CarController>();
        const Vector3 spots[] = {{-0.8f, -0.2f, 1.35f},
                                 {0.8f, -0.2f, 1.35f},
                                 {-0.8f, -0.2f, -1.35f},
                                 {0.8f, -0.2f, -1.35f}};
        // The slots are in the same order as the spots, so entry w of one belongs to entry w of
        // the other: the front-left wheel sits at x = -0.8, z = 1.35. Swapping entries in just one
        // table would leave the controller steering or driving the wrong wheels.
        CarWheel** slots[] = {&controller.frontLeftWheel, &controller.frontRightWheel,
                              &controller.rearLeftWheel, &controller.rearRightWheel};
        for (int w = 0; w < 4; ++w) {
            GameObject& wheel = world_->CreateObject("Wheel", &car);
            wheel.transform().SetLocalPosition(spots[w]);
            *slots[w] = &wheel.AddComponent<CarWheel>();
            world_->CreateObject("Visible", &wheel);
        }
        car.AddComponent<TrafficCar>().network = roads_;
        return car;
    }

    // The template is made on first use and kept, so the cars of a test share one, and a test can
    // read the template's own settings to compare with a placed car's. A car placed at a point
    // heads for the next one, so index 0 gives a first target of 1.
    TrafficCar& CarOnLane(TrafficLane& lane, int pointIndex) {
        if (!carTemplate_) carTemplate_ = &CarTemplate();
        TrafficCar& car = *world_->Instantiate(*carTemplate_).GetComponent<TrafficCar>();
        car.PlaceAt({&lane, pointIndex}, 1.0f);
        return car;
    }

    // A 1.8 m capsule walker with a kinematic body.
    GameObject& WalkerTemplate() {
        GameObject& walker = world_->CreateTemplate("PedestrianTemplate");
        auto& capsule = walker.AddComponent<engine::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        auto& body = walker.AddComponent<engine::Rigidbody>();
        body.mass = 70.0f;
        body.isKinematic = true;
        // Pauses are switched off, so that how far a walker gets depends on time and speed and not
        // on chance. A test that wants pauses turns them on for its own walker.
        walker.AddComponent<Pedestrian>().pauseChance = 0.0f;
        return walker;
    }

    // An open sidewalk from `from` to `to` with `points` waypoints.
    TrafficLane& Sidewalk(RoadNetwork& network, Vector3 from, Vector3 to, int points = 3) {
        GameObject& laneObject = world_->CreateObject("Sidewalk", &network.gameObject());
        for (int i = 0; i < points; ++i) {
            GameObject& point = world_->CreateObject("Waypoint", &laneObject);
            // Spreads the points evenly with both ends included: three points give t = 0, 0.5 and
            // 1, and eleven points over 100 m stand 10 m apart. At least two points are needed, as
            // one would divide zero by zero.
            float t = static_cast<float>(i) / static_cast<float>(points - 1);
            point.transform().SetPosition(Vector3::Lerp(from, to, t));
        }
        TrafficLane& lane = laneObject.AddComponent<TrafficLane>();
        // The lane is marked open before Rebuild, so that it is built without a way from the last
        // point back to the first.
        lane.loop = false;
        lane.Rebuild();
        network.lanes.push_back(&lane);
        return lane;
    }

    // Time moves on before the step, so each step sees exactly 20 ms gone by. Nothing depends on
    // the real clock, and a slow machine gets the same run.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_->Step();
        }
    }
    // At 50 frames a second, 2.5 s is 125 frames. The added half rounds to the nearest frame, so a
    // product that comes out slightly under a whole number does not lose one to the cast.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    static float Kmh(const TrafficCar& car) { return car.car->speed(); }

    // Declared before the world, which is built with it, and so destroyed after it.
    engine::ManualClock clock_;
    std::unique_ptr<engine::World> world_;
    RoadNetwork* roads_ = nullptr;
    GameObject* carTemplate_ = nullptr;
};

TEST_F(TrafficTest, CarDrivesItsLoopPassingEveryWaypointInOrder) {
    TrafficLane& lane = SquareLoop({0, 0, 0});
    TrafficCar& car = CarOnLane(lane, 0);
    EXPECT_EQ(car.gameObject().tag(), TrafficCar::kTag);
    // These hold before any frame has run: placing the car is enough to start the driver, take the
    // controls and put the traffic car's own anti-roll value on the controller.
    EXPECT_TRUE(car.driving());
    EXPECT_TRUE(car.car->externalController);
    EXPECT_FLOAT_EQ(car.car->antiRollFrontHorizontal, car.antiRollFrontHorizontal);

    std::vector<int> passed;
    float farthestOffLane = 0.0f;
    // Ends at the ninth passed waypoint or after 3000 frames, which is 60 s. A car that gets stuck
    // therefore fails the comparison below instead of hanging the test.
    for (int frame = 0; frame < 60 * 50 && passed.size() < 9; ++frame) {
        int before = car.targetIndex();
        Frames(1);
        // A waypoint counts as passed in the frame the target changes, so the old target is what
        // goes on the list.
        if (car.targetIndex() != before) passed.push_back(before);
        Vector3 p = car.transform().position();
        // Distance to the nearest of the four lines the sides lie on, which works because the
        // square is centred on the origin. At (3, -42) the two terms are 37 and 2, so the car is 2
        // m off its lane. Near a corner both terms are small, and the smaller counts.
        float offLane = std::min(std::abs(std::abs(p.x) - 40.0f), std::abs(std::abs(p.z) - 40.0f));
        farthestOffLane = std::max(farthestOffLane, offLane);
    }
    // Placed at point 0 it heads for 1, then round the block and back through 0 to 1.
    EXPECT_EQ(passed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1})) << "a lap within 60 s";
    EXPECT_LT(farthestOffLane, 8.0f) << "keeps to the road round the corners";
    EXPECT_GT(car.transform().up().y, 0.9f) << "upright";
    EXPECT_GT(Kmh(car), 10.0f);
    EXPECT_LE(Kmh(car), car.cruiseSpeed + 5.0f);
}

TEST_F(TrafficTest, FollowerKeepsItsGapBehindAStoppedLeaderAndMovesOnWhenItResumes) {
    TrafficLane& lane = SquareLoop({0, 0, 0});
    TrafficCar& leader = CarOnLane(lane, 1);
    // The follower starts one waypoint behind, 40 m back on the same side of the square, so it has
    // to drive up to the leader before the gap rules come into play.
    TrafficCar& follower = CarOnLane(lane, 0);
    Seconds(4.0f);
    leader.Stop();
    Seconds(10.0f);
    // After ten seconds both cars should have come to rest. Their positions are noted and compared
    // two seconds later, which would show up a slow creep that a single speed reading could miss.
    Vector3 leaderAt = leader.transform().position();
    Vector3 followerAt = follower.transform().position();
    Seconds(2.0f);
    EXPECT_LT(Vector3::Distance(leader.transform().position(), leaderAt), 0.2f) << "held still";
    EXPECT_LT(Vector3::Distance(follower.transform().position(), followerAt), 0.2f);
    EXPECT_TRUE(follower.waiting());
    // The distance between the origins less the front offset twice, once for the follower's nose
    // and once for the leader's tail, as the body reaches equally far both ways. It is a
    // straight-line distance, so it measures the gap along the road while both cars stand on one
    // side of the square.
    float bumperGap =
        Vector3::Distance(leader.transform().position(), follower.transform().position()) -
        2.0f * follower.frontOffset;
    EXPECT_GT(bumperGap, follower.stopGap - 1.0f) << "no closer than the stop gap";
    EXPECT_LT(bumperGap, follower.slowGap) << "closed up behind the leader";

    Vector3 waitedAt = follower.transform().position();
    leader.Resume();
    Seconds(10.0f);
    EXPECT_FALSE(follower.waiting());
    EXPECT_GT(Vector3::Distance(follower.transform().position(), waitedAt), 20.0f);
    EXPECT_GT(Kmh(leader), 10.0f);
}

TEST_F(TrafficTest, CarBrakesForAnObstacleInFrontOfIt) {
    TrafficLane& lane = SquareLoop({0, 0, 0});
    GameObject& crate = world_->CreateObject("Crate");  // on the first side, ahead of the car
    // Centred on the lane's first side and 3 m wide, so its near face is at x = 8.5, the figure
    // the checks below use. Half its height puts it on the ground.
    crate.transform().SetPosition({10, 0.75f, -40});
    crate.AddComponent<engine::BoxCollider>().size = {3, 1.5f, 3};
    TrafficCar& car = CarOnLane(lane, 0);
    Seconds(12.0f);
    EXPECT_TRUE(car.waiting());
    EXPECT_LT(Kmh(car), 1.0f);
    // The car drives along +x on this side, so its nose is simply x plus the front offset. The two
    // limits together reject both touching the crate and stopping needlessly far away from it.
    float front = car.transform().position().x + car.frontOffset;
    EXPECT_LT(front, 8.5f) << "stopped short of the crate";
    EXPECT_GT(front, 8.5f - car.slowGap);
}

TEST_F(TrafficTest, PlayerTakingTheCarStopsTheAIAndHandingItBackResumes) {
    TrafficLane& lane = SquareLoop({0, 0, 0});
    TrafficCar& car = CarOnLane(lane, 0);
    CarController& controller = *car.car;
    // Read from the template because the placed car's controller already carries the traffic
    // value. This is what the controller must get back when the player takes over.
    float ownAntiRoll = carTemplate_->GetComponent<CarController>()->antiRollFrontHorizontal;
    Seconds(3.0f);
    car.SetPlayerControlled(true);
    EXPECT_FALSE(car.driving());
    EXPECT_FALSE(controller.externalController) << "the player's controls take over";
    EXPECT_FALSE(car.driver()->enabled());
    EXPECT_FLOAT_EQ(controller.antiRollFrontHorizontal, ownAntiRoll);
    // A car in the player's hands no longer takes up a place on the lane. The count is exact
    // because this is the lane's one car, and it returns to 1 on handing back.
    EXPECT_EQ(lane.occupantCount(), 0);

    // The third argument is the steering. Two seconds of frames follow, long enough for a driver
    // still at work to write over the inputs, so finding them unchanged shows that it has let go.
    controller.SetInputs(0.0f, 0.0f, 1.0f, false);  // the player steers right, no throttle
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(controller.steerInput, 1.0f) << "the AI leaves the inputs alone";
    EXPECT_FLOAT_EQ(controller.throttleInput, 0.0f);

    car.SetPlayerControlled(false);
    EXPECT_TRUE(car.driving());
    EXPECT_EQ(lane.occupantCount(), 1);
    Seconds(6.0f);
    EXPECT_GT(Kmh(car), 10.0f) << "drives on along the lane";

    car.SetEnabled(false);  // the game switching the traffic components off does the same
    EXPECT_FALSE(controller.externalController);
    EXPECT_EQ(lane.occupantCount(), 0);
}

// Adds a spawner and two loops 400 m apart. Seen from the centre of one loop, its waypoints are 40
// to 57 m away, inside the 30 to 100 m spawn ring, while the other loop is at least 360 m off,
// well past the despawn radius. Moving the focus from one centre to the other therefore swaps all
// the traffic that is still the spawner's.
class TrafficSpawnerTest : public TrafficTest {
  protected:
    explicit TrafficSpawnerTest(uint64_t seed = 12345) : TrafficTest(seed) {
        SquareLoop({0, 0, 0});
        SquareLoop({400, 0, 0});
        focus_ = &world_->CreateObject("Camera").transform();
        parent_ = &world_->CreateObject("TrafficCars");
        GameObject& spawnerObject = world_->CreateObject("TrafficSpawn");
        spawner_ = &spawnerObject.AddComponent<TrafficSpawner>();
        spawner_->carTemplates = {&CarTemplate("Sedan"), &CarTemplate("Van")};
        spawner_->network = roads_;
        spawner_->focus = focus_;
        spawner_->trafficCarParent = parent_;
        spawner_->maxCars = 3;
        spawner_->minSpawnDistance = 30.0f;
        spawner_->spawnRadius = 100.0f;
        spawner_->despawnRadius = 150.0f;
    }

    // Runs `frames` frames; fails for a car appearing nearer the focus than minSpawnDistance.
    void WatchSpawns(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            for (TrafficCar* car : spawner_->Cars()) {
                // Insert reports false for a car already known, so the distance is tested just
                // once, in the frame the car turns up. Later it may drive as near to the focus as
                // it likes. The half metre allows for movement within that first frame.
                if (!seen_.insert(car).second) continue;
                EXPECT_GE(FlatDistance(car->transform().position(), focus_->position()),
                          spawner_->minSpawnDistance - 0.5f)
                    << "spawned in plain view";
            }
            // Cars that have left the spawner's list are forgotten. A pooled car comes back as the
            // same pointer, and without this its second appearance would go unchecked.
            std::erase_if(seen_, [this](TrafficCar* car) {
                auto cars = spawner_->Cars();
                return std::find(cars.begin(), cars.end(), car) == cars.end();
            });
        }
    }

    engine::Transform* focus_ = nullptr;
    GameObject* parent_ = nullptr;
    TrafficSpawner* spawner_ = nullptr;
    std::set<TrafficCar*> seen_;
};

TEST_F(TrafficSpawnerTest, KeepsAtMostMaxCarsNearTheFocusAndRecyclesFarOnes) {
    WatchSpawns(100);
    EXPECT_EQ(spawner_->activeCars(), 3);
    for (TrafficCar* car : spawner_->Cars()) {
        EXPECT_EQ(car->gameObject().parent(), parent_);
        EXPECT_LE(FlatDistance(car->transform().position(), focus_->position()),
                  spawner_->spawnRadius);
    }
    // Taken once the cap is reached, so later growth would mean that a car, or something belonging
    // to one, was created rather than taken from the pool.
    size_t warmObjects = world_->objectCount();
    EXPECT_EQ(spawner_->createdCars(), 3);

    // To the other block and back, twice: the far cars go to the pool and come out again.
    for (float x : {400.0f, 0.0f, 400.0f, 0.0f}) {
        focus_->SetPosition({x, 0, 0});
        WatchSpawns(100);
        EXPECT_EQ(spawner_->activeCars(), 3);
        for (TrafficCar* car : spawner_->Cars())
            EXPECT_LT(FlatDistance(car->transform().position(), focus_->position()),
                      spawner_->spawnRadius);
    }
    EXPECT_EQ(spawner_->createdCars(), 3) << "no new cars after warm-up";
    EXPECT_EQ(world_->objectCount(), warmObjects) << "no new objects after warm-up";

    // A car the player took is neither counted nor sent away; a fourth comes in its place.
    TrafficCar* taken = spawner_->Cars().front();
    taken->SetPlayerControlled(true);
    focus_->SetPosition({400, 0, 0});
    WatchSpawns(100);
    EXPECT_TRUE(taken->gameObject().activeSelf());
    EXPECT_EQ(spawner_->activeCars(), 3);
    // Three cars exist and the player keeps one. The move sends the other two to the pool and
    // brings them out again, so reaching three needs one new car: 3 + 1 = 4.
    EXPECT_EQ(spawner_->createdCars(), 4);

    // Hidden traffic: the spawner rests.
    parent_->SetActive(false);
    focus_->SetPosition({0, 0, 0});
    Frames(50);
    EXPECT_EQ(spawner_->createdCars(), 4);
    EXPECT_EQ(spawner_->activeCars(), 3);
}

TEST_F(TrafficTest, SpawnersLeaveOutTemplatesWithoutTheirComponentAndSaySo) {
    engine::LogCapture log;
    GameObject& plain = world_->CreateTemplate("PlainBox");
    world_->BeginActivationBatch();  // scene data: fields are wired before Awake
    GameObject& spawn = world_->CreateObject("TrafficSpawn");
    auto& cars = spawn.AddComponent<TrafficSpawner>();
    // One template without the component, one null and one good one. Ending the batch wakes the
    // spawner, which drops the first two, with a warning for each, and keeps the third.
    cars.carTemplates = {&plain, nullptr, &CarTemplate()};
    auto& walkers = spawn.AddComponent<PedestrianSpawner>();
    walkers.pedestrianTemplates = {&plain};
    world_->EndActivationBatch();
    EXPECT_EQ(cars.carTemplates.size(), 1u);
    EXPECT_TRUE(walkers.pedestrianTemplates.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "TrafficSpawner on TrafficSpawn: car template PlainBox has no "
                             "TrafficCar"));
    EXPECT_TRUE(log.Contains("car template (missing)"));
    EXPECT_TRUE(log.Contains("PedestrianSpawner on TrafficSpawn: pedestrian template PlainBox"));
}

// The spawn sequence of one seeded world: each car's template and spawn point.
std::vector<std::string> SpawnRecord(uint64_t seed) {
    // Deriving from the fixture lets a plain function build the whole scene with a seed of its
    // own, as often as it likes. The empty TestBody is there because the test base class declares
    // it pure virtual.
    struct Scene : TrafficSpawnerTest {
        explicit Scene(uint64_t s) : TrafficSpawnerTest(s) {}
        void TestBody() override {}
        std::vector<std::string> Run() {
            std::vector<std::string> record;
            // Three stops with a cap of three cars give the nine entries the test below expects.
            // Each stop runs 60 frames, or 1.2 s.
            for (float x : {0.0f, 400.0f, 0.0f}) {
                focus_->SetPosition({x, 0, 0});
                for (int i = 0; i < 60; ++i) {
                    Frames(1);
                    for (TrafficCar* car : spawner_->Cars()) {
                        if (!seen_.insert(car).second) continue;
                        Vector3 p = car->transform().position();
                        // Names and whole-metre positions are recorded instead of pointers, which
                        // would differ from one world to the next even when the spawns agree.
                        record.push_back(car->gameObject().name() + "@" +
                                         std::to_string(static_cast<int>(std::round(p.x))) + "," +
                                         std::to_string(static_cast<int>(std::round(p.z))));
                    }
                }
                // Clearing between stops makes a pooled car count again at the next one. Otherwise
                // its known pointer would be skipped and the record would come out short.
                seen_.clear();
            }
            return record;
        }
    };
    Scene scene(seed);
    return scene.Run();
}

TEST(TrafficSpawnerDeterminismTest, SameSeedSpawnsTheSameCarsAtTheSamePlaces) {
    std::vector<std::string> first = SpawnRecord(7);
    EXPECT_EQ(first.size(), 9u);
    EXPECT_EQ(SpawnRecord(7), first);
    EXPECT_NE(SpawnRecord(8), first) << "the seed decides";
}

TEST_F(TrafficTest, PedestrianWalksItsSidewalkAndTurnsRoundAtTheEnd) {
    auto& sidewalks = world_->CreateObject("Sidewalks").AddComponent<RoadNetwork>();
    TrafficLane& walk = Sidewalk(sidewalks, {0, 0, -60}, {20, 0, -60});
    Pedestrian& walker = *world_->Instantiate(WalkerTemplate()).GetComponent<Pedestrian>();
    walker.PlaceAt({&walk, 0});
    // A walker's first target is the point it was placed at, unlike a car's, so the list begins
    // with 0.
    std::vector<int> targets{walker.targetIndex()};
    float farthestX = 0.0f;
    for (int i = 0; i < 25 * 50; ++i) {
        Frames(1);
        if (walker.targetIndex() != targets.back()) targets.push_back(walker.targetIndex());
        farthestX = std::max(farthestX, walker.transform().position().x);
    }
    // 0 → 1 → 2, round, → 1 → 0: 40 m in 25 s at 1.4 m/s (35 m) gets it past the far end.
    EXPECT_EQ((std::vector<int>(targets.begin(), targets.begin() + 4)),
              (std::vector<int>{0, 1, 2, 1}));
    EXPECT_GT(farthestX, 19.5f);
    // At 1.4 m/s for 25 s the walker covers about 35 m: 20 m out and 15 m back, which leaves it
    // near x = 5.
    EXPECT_LT(walker.transform().position().x, 10.0f) << "on its way back";
    EXPECT_NEAR(walker.transform().position().y, walker.standHeight, 0.05f);
    EXPECT_NEAR(walker.transform().position().z, -60.0f, 0.05f);

    // Pauses, when it takes them, hold it still at a waypoint.
    walker.pauseChance = 1.0f;
    // Equal limits fix the pause at exactly 3 s, so the checks can fall on either side of its end:
    // still standing after 2.5 s, walking after 3.5 s. The next waypoint is 10 m away, about 7 s
    // of walking, so a second pause cannot begin in between.
    walker.minPause = walker.maxPause = 3.0f;
    for (int i = 0; i < 20 * 50 && walker.state() != PedestrianState::Idle; ++i) Frames(1);
    ASSERT_EQ(walker.state(), PedestrianState::Idle);
    Vector3 pausedAt = walker.transform().position();
    Seconds(2.5f);
    EXPECT_LT(Vector3::Distance(walker.transform().position(), pausedAt), 0.01f);
    Seconds(1.0f);
    EXPECT_EQ(walker.state(), PedestrianState::Walking);
}

TEST_F(TrafficTest, FastCarKnocksAPedestrianDownOnceASlowOneDoesNot) {
    struct Case {
        float carSpeed;  // m/s, set as the car rolls off
        float runUp;     // m from the car's origin to the walker's
        bool knocksDown;
    };
    // Both run-ups fit into the 2.5 s the car is given. At 12 m/s, 20 m takes under 1.7 s. At 1.5
    // m/s the slow car can cover 3.75 m of its 4 m, and since its nose is 2.1 m ahead of its
    // origin, it still reaches the walker.
    const Case cases[] = {{12.0f, 20.0f, true}, {1.5f, 4.0f, false}};
    auto& sidewalks = world_->CreateObject("Sidewalks").AddComponent<RoadNetwork>();
    GameObject& walkerTemplate = WalkerTemplate();
    GameObject& runawayTemplate = CarTemplate("Runaway");
    float laneX = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carSpeed);
        TrafficLane& spot = Sidewalk(sidewalks, {laneX, 0, 30}, {laneX + 1, 0, 30}, 2);
        Pedestrian& walker = *world_->Instantiate(walkerTemplate).GetComponent<Pedestrian>();
        walker.walkSpeed = 0.0f;  // stands at its spot
        // Long enough for the walker to be still down when the checks after the run look at it,
        // and short enough to be over after the further 3 s.
        walker.downTime = 3.0f;
        walker.PlaceAt({&spot, 0});
        int ragdolls = 0;
        walker.onRagdollRequested = [&ragdolls](Pedestrian&) { ++ragdolls; };

        // A plain car (no traffic AI, which would brake) rolling straight at the walker: the
        // fast one under full throttle, the slow one coasting.
        GameObject& car = world_->Instantiate(runawayTemplate);
        car.GetComponent<TrafficCar>()->SetEnabled(false);
        car.transform().SetPosition({laneX, 1, 30 - c.runUp});
        // Gives the car half a second to settle on its wheels before it gets its speed, since it
        // is placed 1 m up.
        Seconds(0.5f);
        CarController& controller = *car.GetComponent<CarController>();
        car.GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, c.carSpeed});
        controller.SetInputs(c.knocksDown ? 1.0f : 0.0f, 0, 0, false);
        Seconds(2.5f);
        controller.SetInputs(0, 0, 0, true);

        EXPECT_EQ(walker.knocked(), c.knocksDown);
        // Counts the requests, so a car that goes on touching the fallen walker must not ask for a
        // second ragdoll. The count is checked again after the walker has got up.
        EXPECT_EQ(ragdolls, c.knocksDown ? 1 : 0);
        if (c.knocksDown) {
            EXPECT_FALSE(walker.GetComponent<engine::Rigidbody>()->isKinematic) << "falls free";
            EXPECT_LT(walker.transform().up().y, 0.8f) << "down on the ground";
            Seconds(3.0f);
            EXPECT_EQ(walker.state(), PedestrianState::Walking) << "gets up after downTime";
            EXPECT_TRUE(walker.GetComponent<engine::Rigidbody>()->isKinematic);
            EXPECT_GT(walker.transform().up().y, 0.99f);
            EXPECT_EQ(ragdolls, 1);
        } else {
            EXPECT_EQ(walker.state(), PedestrianState::Walking);
            // Guards against an empty pass: a car that stopped short would leave the walker
            // standing too. The nose, 2.1 m ahead of the origin, must be beyond z = 29.4, while
            // the near side of the 0.3 m capsule is at 29.7.
            EXPECT_GT(car.transform().position().z + 2.1f, 30.0f - 0.6f) << "the car reached it";
            EXPECT_LT(Vector3::Distance(walker.transform().position(), {laneX, 1, 30}), 0.05f)
                << "a kinematic walker is not pushed about";
        }
        // The next case plays 50 m to the side, clear of the car and walker left over from this
        // one.
        laneX += 50.0f;
    }
}

TEST_F(TrafficTest, PedestrianSpawnerFillsTheSidewalksAndTakesBackThoseThatWent) {
    auto& sidewalks = world_->CreateObject("Sidewalks").AddComponent<RoadNetwork>();
    Sidewalk(sidewalks, {-50, 0, -45}, {50, 0, -45}, 11);
    Sidewalk(sidewalks, {-50, 0, 45}, {50, 0, 45}, 11);
    auto& spawner = world_->CreateObject("PedestrianSpawn").AddComponent<PedestrianSpawner>();
    spawner.pedestrianTemplates = {&WalkerTemplate()};
    spawner.sidewalks = &sidewalks;
    spawner.maxPedestrians = 5;
    // With no focus set, distances are taken from the spawner's own place, here the origin. The
    // middle point of each sidewalk is 45 m away and is shut out, while its neighbours at x = 10
    // and -10 are about 46.1 m away and qualify. That leaves ten points on each side.
    spawner.minSpawnDistance = 46.0f;
    Frames(20);
    ASSERT_EQ(spawner.activePedestrians(), 5);
    for (Pedestrian* walker : spawner.Pedestrians())
        EXPECT_GE(FlatDistance(walker->transform().position(), {}), 46.0f - 0.5f);

    Pedestrian* gone = spawner.Pedestrians().front();
    // A walker that does not recover goes away once its down time is over instead of getting up,
    // which frees a place under the cap.
    gone->recoverWhenDown = false;
    gone->downTime = 0.5f;
    gone->Knock({0, 0, 10});
    Seconds(1.0f);
    EXPECT_EQ(spawner.activePedestrians(), 5) << "a knocked walker that went is replaced";
    // Five active out of five created means the knocked walker itself must be back in use, so the
    // pointer still stands for a live walker and its upright pose can be checked.
    EXPECT_EQ(spawner.createdPedestrians(), 5) << "from the pool";
    EXPECT_NEAR(gone->transform().up().y, 1.0f, 1e-3f) << "stands again when reused";
}

TEST_F(TrafficTest, ASpawnerThatCannotReachItsCapTriesNowAndThenNotEveryFrame) {
    auto& sidewalks = world_->CreateObject("Sidewalks").AddComponent<RoadNetwork>();
    Sidewalk(sidewalks, {-50, 0, 40}, {50, 0, 40}, 6);  // 20 m apart: room for six at most
    auto& spawner = world_->CreateObject("PedestrianSpawn").AddComponent<PedestrianSpawner>();
    spawner.pedestrianTemplates = {&WalkerTemplate()};
    spawner.sidewalks = &sidewalks;
    spawner.maxPedestrians = 40;
    spawner.spawnsPerFrame = 40;
    // Less than the 20 m between points, so a walker blocks its own point but not the neighbouring
    // ones, and six is the most that fit.
    spawner.spawnClearance = 15.0f;
    spawner.minSpawnDistance = 0.0f;
    Frames(1);
    int filled = spawner.activePedestrians();
    EXPECT_GE(filled, 3) << "several in the first frame";
    EXPECT_LE(filled, 6);

    Seconds(10.0f);
    EXPECT_LT(spawner.activePedestrians(), spawner.maxPedestrians);
    // Ten seconds are 500 frames, so a limit of 12 rules out trying in each of them.
    EXPECT_LE(spawner.spawnAttempts(), 12) << "backed off, up to 2 s between tries";

    // Somewhere new, with points of its own: it tries at once.
    Sidewalk(sidewalks, {-50, 0, 540}, {50, 0, 540}, 6);
    // Read after the new sidewalk is added and before the spawner moves, so the rise checked below
    // belongs to the two frames at the new place.
    int before = spawner.spawnAttempts();
    spawner.transform().SetPosition({0, 0, 500});
    Frames(2);
    EXPECT_GT(spawner.spawnAttempts(), before);
    // The new sidewalk lies 40 m from the spawner, as the old one did. The old walkers are now at
    // least 460 m away, so this also fails if one of them is still on the list.
    for (Pedestrian* walker : spawner.Pedestrians())
        EXPECT_LT(FlatDistance(walker->transform().position(), {0, 0, 500}), 60.0f);
    EXPECT_GE(spawner.activePedestrians(), 3);
}

// The points kept between attempts and the clearance grid give exactly what gathering every
// point afresh and testing every occupant gives, as the focus creeps and jumps about.
TEST_F(TrafficTest, SpawnPointsMatchAFullSearchWhereverTheFocusGoes) {
    // A fixed seed makes every run take the same route with the same occupants, so a failing step
    // number can be reproduced.
    engine::Random random(99);
    for (int l = 0; l < 6; ++l) {
        Vector3 from(random.Range(-150.0f, 150.0f), 0, random.Range(-150.0f, 150.0f));
        Vector3 to(random.Range(-150.0f, 150.0f), 0, random.Range(-150.0f, 150.0f));
        Sidewalk(*roads_, from, to, 40);
    }
    // Kept across all steps on purpose: what it remembers from one search to the next is what
    // could go wrong, and a new object in each step would hide that.
    SpawnPoints points;
    Vector3 focus;
    for (int step = 0; step < 80; ++step) {
        // Every tenth step jumps, up to 120 m along x and 40 m along z, and the others creep by at
        // most 4 m on each axis. The points kept are thus tried both where they can still serve
        // and where they must be gathered anew.
        focus += step % 10 == 9 ? Vector3(random.Range(-120.0f, 120.0f), 0, 40)
                                : Vector3(random.Range(-4.0f, 4.0f), 0, random.Range(-4.0f, 4.0f));
        std::vector<Vector3> occupied;
        for (int i = 0; i < 30; ++i)
            occupied.push_back(
                focus + Vector3(random.Range(-90.0f, 90.0f), 0, random.Range(-90.0f, 90.0f)));
        // Changes on every step, so a grid laid out for one clearance must not be used for the
        // other.
        const float clearance = step % 2 ? 6.0f : 12.0f;
        SpawnPoints::Ring ring{focus, 20.0f, 80.0f, clearance};

        std::vector<LanePoint> expected;
        roads_->CollectPointsBetween(focus, ring.minDistance, ring.maxDistance, expected);
        // The plain search to compare with: each point in the ring is tested against all 30
        // occupants. A point exactly at the clearance stays, as the comparison is strict.
        std::erase_if(expected, [&](LanePoint p) {
            Vector3 spot = p.lane->PointPosition(p.index);
            return std::any_of(occupied.begin(), occupied.end(),
                               [&](Vector3 o) { return FlatDistance(o, spot) < clearance; });
        });
        const std::vector<LanePoint>& found = points.Find(*roads_, ring, occupied);
        // Stops on a different size, since the loop below indexes both lists. The loop also
        // requires the same order, not just the same set of points.
        ASSERT_EQ(found.size(), expected.size()) << "step " << step;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].lane, expected[i].lane);
            EXPECT_EQ(found[i].index, expected[i].index);
        }
        if (found.empty()) continue;
        // The position is copied out before Occupy, because found is a reference to a list that
        // Find handed out and Occupy may change it.
        Vector3 placed = found.front().lane->PointPosition(found.front().index);
        points.Occupy(placed);
        // The points still on offer after one is taken must keep the clearance from it, so that
        // several spawns can follow one search without crowding each other.
        for (LanePoint p : points.clear())
            EXPECT_GE(FlatDistance(p.lane->PointPosition(p.index), placed), clearance);
    }
}

}  // namespace
