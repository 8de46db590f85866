/*
 * Checks how distant cars are switched off and on again, how their motion is saved, and how a
 * traffic car swaps bodies with its player version. The activator tests follow a timeline: a wide
 * radius for the first 3 s after enabling, then a smaller one that switches far cars off. A car
 * with a CarStateHandler has its velocities stored on the way out and put back on return. The swap
 * tests call the component directly and also watch a static hook for the mission triggers, which
 * has to be reset after each test. Time advances only through Seconds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/TypeInfo.h"
#include "game/vehicles/CarActivatorManager.h"
#include "game/vehicles/CarStateHandler.h"
#include "game/vehicles/ChangeWheelTrafficToPlayer.h"
#include "support/StepClock.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kFps = 50;  // 0.02 s frames

// Compares each axis separately, so a failure names the component that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class VehicleSupportWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(clock);
        frames = std::make_unique<testing_support::StepClock>(clock, *world, kFps);
    }
    void Seconds(double seconds) { frames->RealSeconds(seconds); }

    engine::ManualClock clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<testing_support::StepClock> frames;
};

// The activator at the origin with parked cars around it.
class CarActivatorTest : public VehicleSupportWorld {
  protected:
    // Velocity and spin are non-zero and lie on different axes, so a lost or swapped value shows
    // up in the comparisons.
    static constexpr Vector3 kFarVelocity{0.0f, 0.0f, 5.0f};
    static constexpr Vector3 kFarSpin{0.0f, 1.0f, 0.0f};

    // Each car covers one case: far out of the working radius, inside it at 100, exactly on it at
    // 150, and far away without a CarStateHandler. The null entry checks that gaps in the list are
    // tolerated. The list is filled before the first frame runs.
    void SetUp() override {
        VehicleSupportWorld::SetUp();
        far = &MovingCar("Far", {1000, 0, 0});
        near = &world->CreateObject("Near");
        near->transform().SetPosition({100, 0, 0});
        edge = &world->CreateObject("Edge");
        edge->transform().SetPosition({0, 0, 150});
        bare = &world->CreateObject("FarWithoutState");
        bare->transform().SetPosition({-1000, 0, 0});
        manager = &world->CreateObject("Activator").AddComponent<CarActivatorManager>();
        manager->allCars = {far, nullptr, near, edge, bare};
    }

    // Gravity and angular drag are switched off so that both velocities are still at their
    // starting values when the car is switched off about 3 s later.
    GameObject& MovingCar(const char* name, Vector3 at) {
        GameObject& car = world->CreateObject(name);
        car.transform().SetPosition(at);
        car.AddComponent<engine::BoxCollider>();
        auto& body = car.AddComponent<engine::Rigidbody>();
        body.useGravity = false;
        body.angularDrag = 0.0f;
        body.SetVelocity(kFarVelocity);
        body.SetAngularVelocity(kFarSpin);
        car.AddComponent<CarStateHandler>();
        return car;
    }

    GameObject* far = nullptr;
    GameObject* near = nullptr;
    GameObject* edge = nullptr;
    GameObject* bare = nullptr;
    CarActivatorManager* manager = nullptr;
};

TEST_F(CarActivatorTest, EveryCarWakesForThreeSecondsThenOnlyNearOnesStay) {
    EXPECT_EQ(CarActivatorManager::insctance, manager);
    EXPECT_EQ(manager->detectionRadius, CarActivatorManager::kStartRadius);

    Seconds(0.02);
    // Five entries minus the null one leave 4. The first frame already wakes them, as the starting
    // radius takes in cars 1000 away.
    EXPECT_EQ(manager->activeCars.size(), 4u);  // the empty entry is skipped
    Seconds(2.88);                              // 2.9 s
    EXPECT_TRUE(far->activeSelf());
    EXPECT_TRUE(bare->activeSelf());

    // The times add up to 0.02 + 2.88 + 0.14 = 3.04 s, two frames past the 3 s window, while 2.9 s
    // above was still inside it.
    Seconds(0.14);  // 3.04 s
    EXPECT_EQ(manager->detectionRadius, CarActivatorManager::kWorkingRadius);
    EXPECT_FALSE(far->activeSelf());
    EXPECT_FALSE(bare->activeSelf());
    EXPECT_TRUE(near->activeSelf());
    EXPECT_TRUE(edge->activeSelf()) << "a car exactly at the radius stays";
    EXPECT_EQ(manager->activeCars, (std::set<GameObject*>{near, edge}));

    auto* state = far->GetComponent<CarStateHandler>();
    // The motion must have been saved before the car went inactive, since it is what gets restored
    // later.
    EXPECT_TRUE(state->isSaved);
    ExpectNear(state->savedVelocity, kFarVelocity);
    ExpectNear(state->savedAngularVelocity, kFarSpin);
}

TEST_F(CarActivatorTest, SwitchedOffCarResumesItsMotionWhenTheManagerComesNear) {
    Seconds(3.04);
    ASSERT_FALSE(far->activeSelf());
    far->transform().SetPosition({1000, 0, 40});  // moved while off
    // The far car is now 40 from the manager and the near one 900, so a single frame must wake the
    // first and switch off the second.
    manager->transform().SetPosition({1000, 0, 0});

    Seconds(0.02);
    EXPECT_TRUE(far->activeSelf());
    EXPECT_TRUE(manager->activeCars.contains(far));
    EXPECT_FALSE(near->activeSelf());
    ExpectNear(far->GetComponent<engine::Rigidbody>()->velocity(), kFarVelocity);
    ExpectNear(far->GetComponent<engine::Rigidbody>()->angularVelocity(), kFarSpin);
}

TEST_F(CarActivatorTest, ReEnablingOpensAFreshWideWindow) {
    Seconds(1.0);
    manager->SetEnabled(false);
    Seconds(1.0);
    manager->SetEnabled(true);  // at 2 s: the window now lasts until 5 s
    // The first window would have ended at 3 s, so a far car still awake at 4.5 s shows that
    // re-enabling restarted the count.
    Seconds(2.5);               // 4.5 s, past the first window's end
    EXPECT_EQ(manager->detectionRadius, CarActivatorManager::kStartRadius);
    EXPECT_TRUE(far->activeSelf());

    Seconds(0.54);  // 5.04 s
    EXPECT_FALSE(far->activeSelf());

    // Disabling and enabling with no time in between must still open a new window, after far cars
    // had already been switched off.
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    Seconds(0.02);
    EXPECT_TRUE(far->activeSelf()) << "a re-enable wakes every car again";
}

TEST_F(CarActivatorTest, NotWorkingFreezesTheCarsAsTheyAre) {
    Seconds(0.02);
    // Paused from 0.02 s to 3.52 s, across the end of the window. Cars stay as they were, and one
    // frame after resuming the smaller radius applies.
    manager->isWork = false;
    Seconds(3.5);
    EXPECT_TRUE(far->activeSelf());

    manager->isWork = true;
    Seconds(0.02);
    EXPECT_FALSE(far->activeSelf());
}

TEST_F(CarActivatorTest, DestroyedManagerLeavesNoInstanceBehind) {
    world->Destroy(manager->gameObject());
    // A frame is run after Destroy before the static instance is checked.
    Seconds(0.02);
    EXPECT_EQ(CarActivatorManager::insctance, nullptr);
}

TEST_F(VehicleSupportWorld, CarStateHandlerPutsTheSavedMotionBack) {
    GameObject& car = world->CreateObject("Car");
    car.AddComponent<engine::BoxCollider>();
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    auto& state = car.AddComponent<CarStateHandler>();
    ASSERT_EQ(state.rb, &body);

    body.SetVelocity({1, 2, 3});
    // A restore without a save must leave the current velocity alone instead of writing empty
    // saved values over it.
    state.RestoreState();  // nothing saved yet
    ExpectNear(body.velocity(), {1, 2, 3});

    body.SetAngularVelocity({0, 0.5f, 0});
    state.SaveState();
    // Both velocities are zeroed, so the values found afterwards can only have come from the saved
    // state.
    body.SetVelocity(Vector3::Zero());
    body.SetAngularVelocity(Vector3::Zero());
    state.RestoreState();
    ExpectNear(body.velocity(), {1, 2, 3});
    ExpectNear(body.angularVelocity(), {0, 0.5f, 0});

    // With no Rigidbody, both calls must do nothing, and isSaved stays false.
    auto& bodiless = world->CreateObject("Prop").AddComponent<CarStateHandler>();
    bodiless.SaveState();
    bodiless.RestoreState();
    EXPECT_FALSE(bodiless.isSaved);
}

// The component's static hook takes a function, and this one returns whatever the pointer holds at
// call time. A test can thus make the object disappear by setting the pointer to null after the
// hook is installed.
GameObject* gMissionTriggers = nullptr;
GameObject* MissionTriggers() {
    return gMissionTriggers;
}

// A traffic car with both bodies, the traffic one showing.
class TrafficSwapTest : public VehicleSupportWorld {
  protected:
    // The player parts and the triggers start hidden and the traffic parts showing. The hook
    // itself is left unset, so each test decides when missions exist.
    void SetUp() override {
        VehicleSupportWorld::SetUp();
        swap = &world->CreateObject("TrafficCar").AddComponent<ChangeWheelTrafficToPlayer>();
        swap->TrafficCarCollider = &world->CreateObject("TrafficCollider");
        swap->TrafficCarBody = &world->CreateObject("TrafficBody");
        swap->PlayerCarCollider = &Hidden("PlayerCollider");
        swap->PlayerCarWheel = &Hidden("PlayerWheels");
        swap->PlayerCarBody = &Hidden("PlayerBody");
        gMissionTriggers = &Hidden("AllMissiontriggers");
    }
    // Both values are static and outlive the fixture's world, so they are cleared to keep the next
    // test from reaching a destroyed object.
    void TearDown() override {
        ChangeWheelTrafficToPlayer::allMissionTriggers = nullptr;
        gMissionTriggers = nullptr;
    }
    GameObject& Hidden(const char* name) {
        GameObject& object = world->CreateObject(name);
        object.SetActive(false);
        return object;
    }
    // The two sets must be exact opposites: each traffic part is off whenever the player parts are
    // on.
    void ExpectPlayerCar(bool player) {
        EXPECT_EQ(swap->TrafficCarCollider->activeSelf(), !player);
        EXPECT_EQ(swap->TrafficCarBody->activeSelf(), !player);
        EXPECT_EQ(swap->PlayerCarCollider->activeSelf(), player);
        EXPECT_EQ(swap->PlayerCarWheel->activeSelf(), player);
        EXPECT_EQ(swap->PlayerCarBody->activeSelf(), player);
    }

    ChangeWheelTrafficToPlayer* swap = nullptr;
};

TEST_F(TrafficSwapTest, SwapsBodiesAndShowsMissionTriggersWhileThePlayerDrives) {
    ChangeWheelTrafficToPlayer::allMissionTriggers = &MissionTriggers;
    swap->ChangeToPlayer();
    ExpectPlayerCar(true);
    EXPECT_TRUE(gMissionTriggers->activeSelf());

    swap->ChangeToAI();
    ExpectPlayerCar(false);
    EXPECT_FALSE(gMissionTriggers->activeSelf());
}

TEST_F(TrafficSwapTest, WorksWithoutMissionsAndWithMissingParts) {
    // A missing part must be skipped without stopping the rest of the swap, which the body checks
    // below confirm.
    swap->PlayerCarWheel = nullptr;
    ASSERT_NE(swap->Type().FindMethod("ChangeToPlayer"), nullptr);
    // Called by name through reflection, so the method must stay registered under this name.
    swap->Type().FindMethod("ChangeToPlayer")->invoke(*swap, engine::Value());
    EXPECT_FALSE(swap->TrafficCarBody->activeSelf());
    EXPECT_TRUE(swap->PlayerCarBody->activeSelf());
    EXPECT_FALSE(gMissionTriggers->activeSelf()) << "no missions: the triggers are left alone";

    ChangeWheelTrafficToPlayer::allMissionTriggers = &MissionTriggers;
    // The hook is installed but returns null, a separate case from having no hook. The body swap
    // must still go through.
    gMissionTriggers = nullptr;  // the missions have no triggers object
    swap->ChangeToAI();
    EXPECT_TRUE(swap->TrafficCarBody->activeSelf());
}

}  // namespace
