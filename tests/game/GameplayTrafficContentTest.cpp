// The shipped gameplay scene's traffic: road and sidewalk networks in the town, the traffic-car
// and pedestrian spawners round the game manager's traffic focus, the navigation helpers the
// game manager drives, and taking a traffic car over through the game manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/player/RagDollInstialte.h"
#include "packages/navigation/MapPathDrawer.h"
#include "packages/navigation/TargetArrow.h"
#include "packages/traffic/Pedestrian.h"
#include "packages/traffic/PedestrianSpawner.h"
#include "packages/traffic/RoadNetwork.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficLane.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarController.h"
#include "support/FreePlayScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Exact loop counts of the shipped town. The first test compares them with ==, so adding or
// removing a road or sidewalk loop in the scene means changing these too.
constexpr int kLaneLoops = 12;
constexpr int kWalkLoops = 14;

// Leaves height out, so a slope or a raised camera adds nothing: (0, 5, 0) and (3, 0, 4) are 5
// apart.
float FlatDistance(Vector3 a, Vector3 b) {
    return Vector3(a.x - b.x, 0.0f, a.z - b.z).magnitude();
}

// Ground-plane distance from `p` to the segment a-b.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab(b.x - a.x, 0.0f, b.z - a.z);
    const Vector3 ap(p.x - a.x, 0.0f, p.z - a.z);
    const float lengthSquared = ab.x * ab.x + ab.z * ab.z;
    // t is how far along a-b the foot of the perpendicular from p falls, 0 at a and 1 at b. Two
    // coincident points have zero length, so t stays 0 and the division is skipped.
    float t = lengthSquared > 0.0f ? (ap.x * ab.x + ap.z * ab.z) / lengthSquared : 0.0f;
    // Keeps the nearest point on the segment and not on its endless line. With a = (0, 0, 0), b =
    // (10, 0, 0) and p = (13, 0, 4), t is 130 / 100 = 1.3, clamped to 1, and the distance is 5,
    // measured from b.
    t = std::clamp(t, 0.0f, 1.0f);
    return FlatDistance(p, a + ab * t);
}

// Shortest ground distance from p to any segment of the lane. A lane with no segment to measure
// gives infinity, which fails an upper bound instead of passing it by accident.
float DistanceToLane(const TrafficLane& lane, Vector3 p) {
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i < lane.pointCount(); ++i) {
        const int next = lane.NextIndex(i);
        // A negative index means there is no segment after this point, so the walk ends here.
        if (next < 0) break;
        best =
            std::min(best, DistanceToSegment(p, lane.PointPosition(i), lane.PointPosition(next)));
    }
    return best;
}

class GameplayTrafficContentTest : public ::testing::Test {
  protected:
    // Call this first in every test: cars and walkers are null until it has loaded the scene and
    // looked both spawners up.
    void LoadFreePlay() {
        ASSERT_TRUE(testing_support::LoadFreePlay(session, 1));
        ASSERT_NE(ZVK_GameManager::Instance, nullptr);
        cars = Component<TrafficSpawner>("Traffic/CarSpawner");
        walkers = Component<PedestrianSpawner>("Traffic/PedestrianSpawner");
        ASSERT_NE(cars, nullptr);
        ASSERT_NE(walkers, nullptr);
    }

    // Records a failure naming the path when the object is missing, but lets the test go on with
    // null, so callers assert on the result before using it.
    template <typename T>
    T* Component(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<T>() : nullptr;
    }

    // The first car the AI drives, after traffic had time to fill the town.
    TrafficCar* DrivingCar() {
        // Both conditions matter: the lane-keeping test dereferences lane() on the car it gets.
        // Null means no car qualifies yet, which callers assert against.
        for (TrafficCar* car : cars->Cars())
            if (car->driving() && car->lane()) return car;
        return nullptr;
    }

    app::HeadlessSession session;
    // Borrowed from the loaded scene, not owned by the fixture.
    TrafficSpawner* cars = nullptr;
    PedestrianSpawner* walkers = nullptr;
};

TEST_F(GameplayTrafficContentTest, TownNetworksAndTheManagersNavigationAreWired) {
    LoadFreePlay();
    auto* roads = Component<RoadNetwork>("Town/Roads/Lanes");
    auto* sidewalks = Component<RoadNetwork>("Town/Sidewalks");
    ASSERT_NE(roads, nullptr);
    ASSERT_NE(sidewalks, nullptr);
    EXPECT_EQ(roads->lanes.size(), static_cast<size_t>(kLaneLoops));
    EXPECT_EQ(sidewalks->lanes.size(), static_cast<size_t>(kWalkLoops));
    for (RoadNetwork* network : {roads, sidewalks}) {
        for (TrafficLane* lane : network->lanes) {
            EXPECT_TRUE(lane->loop) << lane->gameObject().name();
            EXPECT_GT(lane->pointCount(), 4) << lane->gameObject().name();
            EXPECT_GT(lane->length(), 50.0f) << lane->gameObject().name();
        }
    }
    // The caps checked here, 20 cars and 10 walkers, reappear as plain numbers in the tests below,
    // so change them together.
    EXPECT_EQ(cars->network, roads);
    EXPECT_EQ(cars->maxCars, 20);
    EXPECT_EQ(walkers->sidewalks, sidewalks);
    EXPECT_EQ(walkers->maxPedestrians, 10);

    ZVK_GameManager& manager = *ZVK_GameManager::Instance;
    ASSERT_NE(manager.TrafficSpawn, nullptr);
    EXPECT_EQ(cars->focus, manager.TrafficSpawn);
    EXPECT_EQ(walkers->focus, manager.TrafficSpawn);
    EXPECT_EQ(manager.PointerArrow, Component<TargetArrow>("Traffic/PointerArrow"));
    ASSERT_NE(manager.DefultMapath, nullptr);
    EXPECT_EQ(manager.DefultMapath, Component<MapPathDrawer>("Traffic/MapPath"));
    // Every lane waypoint of the town, lane by lane (the fragment lists them by path).
    std::vector<engine::Transform*> lanePoints;
    // Vector equality compares in order, so the manager's list must follow the lane order of the
    // network and then the waypoint order within each lane.
    for (TrafficLane* lane : roads->lanes)
        lanePoints.insert(lanePoints.end(), lane->waypoints.begin(), lane->waypoints.end());
    EXPECT_EQ(manager.DefultMapath->roadNetwork, lanePoints);
    EXPECT_NE(manager.defultShadow, nullptr);

    // The map route runs along the roads between two far corners of town.
    MapPathDrawer& route = *manager.DefultMapath;
    // Origin and target are both set before the frame runs, so that the drawer has the two ends
    // when the path is checked.
    route.origin = &session.FindObject("Town/ParkedCars/Spot0")->transform();
    route.SetTarget(&session.FindObject("Town/ParkedCars/Spot7")->transform());
    session.RunFrames(1);
    ASSERT_TRUE(route.hasPath());
    EXPECT_GT(route.routeWaypoints().size(), 10u);
    // Bounds each leg separately: a route that cut straight across town would show up as one leg
    // of 60 or more.
    for (size_t i = 1; i < route.path().size(); ++i)
        EXPECT_LT(FlatDistance(route.path()[i - 1], route.path()[i]), 60.0f) << "leg " << i;
    // The traffic focus follows the walking camera.
    session.RunFrames(2);
    EXPECT_LT((manager.TrafficSpawn->position() - manager.TpsCamera->position()).magnitude(), 1.0f);
}

TEST_F(GameplayTrafficContentTest, FreePlayFillsTheTownWithCarsAndWalkers) {
    LoadFreePlay();
    ASSERT_TRUE(session.RunGameSeconds(6.0).empty());
    const int active = cars->activeCars();
    EXPECT_GT(active, 5);
    EXPECT_LE(active, 20);
    GameObject* parent = session.FindObject("Traffic/TrafficCars");
    for (TrafficCar* car : cars->Cars()) {
        EXPECT_EQ(car->gameObject().parent(), parent);
        EXPECT_TRUE(car->gameObject().CompareTag(TrafficCar::kTag));
    }

    std::vector<Pedestrian*> people = walkers->Pedestrians();
    ASSERT_GT(people.size(), 3u);
    EXPECT_LE(people.size(), 10u);
    std::vector<Vector3> before;
    // Filled in the order of people, so index i in both vectors means the same walker.
    for (Pedestrian* person : people) before.push_back(person->transform().position());
    ASSERT_TRUE(session.RunGameSeconds(4.0).empty());
    int walked = 0;
    for (size_t i = 0; i < people.size(); ++i)
        if (FlatDistance(people[i]->transform().position(), before[i]) > 1.0f) ++walked;
    // One walker covering more than a metre is enough; the others may be standing.
    EXPECT_GT(walked, 0);

    // Ten more seconds: the count stays within the cap and the cars move on their roads.
    std::vector<Vector3> carsBefore;
    // A copy of the list as it is now, so the same cars are measured after the wait even if the
    // spawner's own list has changed.
    std::vector<TrafficCar*> tracked = cars->Cars();
    for (TrafficCar* car : tracked) carsBefore.push_back(car->transform().position());
    ASSERT_TRUE(session.RunGameSeconds(10.0).empty());
    EXPECT_LE(cars->activeCars(), 20);
    int moved = 0;
    // Measures straight-line displacement between the two moments, not the distance driven.
    for (size_t i = 0; i < tracked.size(); ++i)
        if (FlatDistance(tracked[i]->transform().position(), carsBefore[i]) > 10.0f) ++moved;
    // Integer division with a strict comparison asks for more than half: of 7 tracked cars at
    // least 4 must have moved, of 8 at least 5.
    EXPECT_GT(moved, static_cast<int>(tracked.size()) / 2);
}

TEST_F(GameplayTrafficContentTest, ATrafficCarKeepsToItsLane) {
    LoadFreePlay();
    ASSERT_TRUE(session.RunGameSeconds(4.0).empty());
    TrafficCar* car = DrivingCar();
    ASSERT_NE(car, nullptr);
    const Vector3 start = car->transform().position();
    float worst = 0.0f;
    // Samples 24 times, half a game second apart, so the car is watched for 12 game seconds and
    // the worst sample counts.
    for (int step = 0; step < 24; ++step) {
        ASSERT_TRUE(session.RunGameSeconds(0.5).empty());
        // The lane is read afresh at every step, so a car that has passed on to another lane is
        // measured against that one.
        ASSERT_NE(car->lane(), nullptr);
        worst = std::max(worst, DistanceToLane(*car->lane(), car->transform().position()));
        EXPECT_GT(car->transform().position().y, -0.5f);  // still on the road, not through it
    }
    EXPECT_LT(worst, 2.0f);  // within its own 3.5 m lane
    EXPECT_GT(FlatDistance(car->transform().position(), start), 20.0f);
}

TEST_F(GameplayTrafficContentTest, TheGameManagerTakesATrafficCarOverAndHandsItBack) {
    LoadFreePlay();
    ASSERT_TRUE(session.RunGameSeconds(4.0).empty());
    TrafficCar* car = DrivingCar();
    ASSERT_NE(car, nullptr);
    ZVK_GameManager& manager = *ZVK_GameManager::Instance;
    auto* controller = car->GetComponent<CarController>();
    ASSERT_NE(controller, nullptr);

    // GetInVehicle takes no argument, so the car to take over has to be named through CurrentCar
    // first.
    manager.CurrentCar = &car->gameObject();
    manager.GetInVehicle();
    session.RunRealSeconds(0.5);
    EXPECT_EQ(manager.TpsStatus, PlayerStatus::CarDriving);
    // The handover has three parts: the traffic AI lets go, the controller stops taking outside
    // control, and it stays enabled for the player.
    EXPECT_FALSE(car->driving());
    EXPECT_FALSE(controller->externalController);
    EXPECT_TRUE(controller->enabled());
    // The taken car is not traffic any more: another may take its place, within the cap.
    EXPECT_LE(cars->activeCars(), 20);
    // The focus now follows the car's chase camera (set before the camera's own late move).
    session.RunFrames(1);
    EXPECT_LT((manager.TrafficSpawn->position() - manager.VehicleCamera->position()).magnitude(),
              1.0f);
    // Ties the camera to this car; the check above would also pass with focus and camera together
    // somewhere else. Height is left out.
    EXPECT_LT(FlatDistance(manager.VehicleCamera->position(), car->transform().position()), 15.0f);

    manager.GetOutVehicle();
    session.RunRealSeconds(0.5);
    EXPECT_EQ(manager.TpsStatus, PlayerStatus::ThirdPerson);
    // Gives traffic a game second to pick the car up again before its AI and lane are checked.
    ASSERT_TRUE(session.RunGameSeconds(1.0).empty());
    EXPECT_TRUE(car->driving());
    EXPECT_NE(car->lane(), nullptr);
}

TEST_F(GameplayTrafficContentTest, ARunOverWalkerLeavesItsRagdollAndIsReplaced) {
    LoadFreePlay();
    ASSERT_TRUE(session.RunGameSeconds(3.0).empty());
    std::vector<Pedestrian*> people = walkers->Pedestrians();
    ASSERT_FALSE(people.empty());
    Pedestrian& victim = *people.front();
    auto* ragdoll = victim.GetComponent<RagDollInstialte>();
    ASSERT_NE(ragdoll, nullptr);
    ASSERT_NE(ragdoll->RagDoll, nullptr);
    EXPECT_TRUE(ragdoll->HumanAi);
    // Taken before the victim goes, as the level the replacement has to restore.
    const int before = walkers->activePedestrians();

    // Triggers the run-over directly, so the test does not depend on a car reaching the walker.
    ragdoll->InstiateNow();
    EXPECT_TRUE(ragdoll->ragDollSpawned());
    // The victim is switched off, not destroyed, so the reference can still be read here.
    EXPECT_FALSE(victim.gameObject().activeSelf());
    ASSERT_TRUE(session.RunGameSeconds(2.0).empty());
    // At least the earlier count means the lost walker was made up for; the line below keeps the
    // refill within the cap.
    EXPECT_GE(walkers->activePedestrians(), before);
    EXPECT_LE(walkers->activePedestrians(), 10);
}

}  // namespace
