// The vehicle controller driving cars on Bullet's raycast vehicle, in whole-world scenarios on
// a flat static ground, stepped in 0.02 s frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Lamp.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/HudVehicleButtons.h"
#include "game/player/DesktopControls.h"
#include "packages/vehicle/CarAIDriver.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarCameraSettings.h"
#include "packages/vehicle/CarControlButton.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarControlsInput.h"
#include "packages/vehicle/CarDashboard.h"
#include "packages/vehicle/CarDriftReceiver.h"
#include "packages/vehicle/CarLight.h"
#include "packages/vehicle/CarSteeringWheel.h"
#include "packages/vehicle/CarWheel.h"
#include "packages/vehicle/VehicleControllerSettings.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Stands in for the window's backend: it would draw geometry.
struct DrawingBackend final : engine::RenderBackend {
    // Nothing needs to be drawn. The visible-wheel test installs this backend just to make the
    // world treat its frames as drawn ones.
    void RenderCamera(const engine::Camera&, engine::RenderTexture*) override {}
    const char* name() const override { return "drawing"; }
};

// Counts calls and drifting calls separately, so a test can tell "the hook ran and saw no drift"
// from "the hook never ran".
struct DriftRecorder final : CarDriftReceiver {
    void UpdateDriftStatus(bool isdrift) override {
        ++reports;
        if (isdrift) ++drifting;
    }
    int reports = 0;
    int drifting = 0;
};

// Each test gets its own world, clock and in-memory preferences. Time moves when a test calls
// Frames or a helper built on it, so inputs set between two calls take effect in the next frame.
class VehicleControllerTest : public ::testing::Test {
  protected:
    // The store is made current before any car exists, so nitro charges and control preferences
    // are read from this test's own memory. The ground box is 1 m thick and centred at y = -0.5,
    // which puts its top at y = 0.
    void SetUp() override {
        engine::Prefs::SetCurrent(store_.get());
        GameObject& ground = world_->CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {1000, 1, 1000};
    }
    // These settings are static and would carry over into the next test. The preference store is
    // detached here because the fixture destroys it right after TearDown.
    void TearDown() override {
        VehicleControllerSettings::useAccelerometerForSteering = false;
        VehicleControllerSettings::useSteeringWheelForSteering = false;
        engine::Prefs::SetCurrent(nullptr);
    }

    // A 1200 kg car, 1.8 × 0.6 × 4.2 m, wheels on 1.6 m track and 2.7 m base.
    CarController& MakeCar(Vector3 position = {0, 1, 0},
                           DriveType drive = DriveType::RearWheelDrive) {
        // The world owns the car, so the returned reference is valid as long as the object lives.
        // No frame runs in here: a caller can still change grip, top speed or lights before the
        // first step.
        GameObject& car = world_->CreateObject("Car");
        car.transform().SetPosition(position);
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 1200.0f;
        CarController& controller = car.AddComponent<CarController>();
        controller.driveType = drive;
        // Front left, front right, rear left, rear right, the order in which the controller's
        // wheel fields are filled below. With z pointing forward, ±0.8 gives the 1.6 m track and
        // ±1.35 the 2.7 m base.
        const Vector3 spots[] = {{-0.8f, -0.2f, 1.35f},
                                 {0.8f, -0.2f, 1.35f},
                                 {-0.8f, -0.2f, -1.35f},
                                 {0.8f, -0.2f, -1.35f}};
        CarWheel* wheels[4];
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = world_->CreateObject("Wheel", &car);
            wheel.transform().SetLocalPosition(spots[i]);
            wheels[i] = &wheel.AddComponent<CarWheel>();
            // The child stands for the wheel's mesh. The controller moves this child to show
            // spring travel and spin, while the wheel object itself keeps its mounting point.
            world_->CreateObject("Visible", &wheel);
        }
        controller.frontLeftWheel = wheels[0];
        controller.frontRightWheel = wheels[1];
        controller.rearLeftWheel = wheels[2];
        controller.rearRightWheel = wheels[3];
        return controller;
    }

    // The clock has to move before the step, since the world takes its frame time from it: 20000
    // µs is one 0.02 s frame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock_.AdvanceMicros(20000);
            world_->Step();
        }
    }
    // At 50 frames a second, adding 0.5 before the cast rounds to the nearest frame. Without it a
    // product such as 34.9999 would lose a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    // Settles the car on its wheels, then full throttle until it passes `kmh`.
    void DriveUpTo(CarController& car, float kmh) {
        // The throttle is still fully open on return, and several tests rely on that. The loop
        // gives up after 2000 frames, or 40 s, so a car that cannot reach the speed does not hang
        // the test.
        Seconds(1.0f);
        car.SetInputs(1, 0, 0, false);
        for (int i = 0; i < 2000 && car.speed() < kmh; ++i) Frames(1);
    }

    engine::InputState& input() { return world_->Service<engine::InputState>(); }

    engine::Transform& Point(Vector3 position) {
        GameObject& o = world_->CreateObject("Waypoint");
        o.transform().SetPosition(position);
        return o.transform();
    }

    // The forward vector is flattened to the ground plane first, so pitch and roll do not count as
    // turning. The result is in degrees from +z, positive to the right.
    static float Heading(const CarController& car) {
        Vector3 f = car.transform().forward();
        return engine::Vector3::SignedAngle(Vector3::Forward(), {f.x, 0, f.z}, Vector3::Up());
    }

    std::unique_ptr<engine::PreferenceStore> store_ = engine::PreferenceStore::InMemory();
    // Members are destroyed in reverse order, so the world goes before the clock it was built on.
    // Keep the clock declared above the world.
    engine::ManualClock clock_;
    std::unique_ptr<engine::World> world_ = std::make_unique<engine::World>(clock_);
};

TEST_F(VehicleControllerTest, CarSettlesOnItsWheelsAndFullThrottleReachesAPlausibleSpeed) {
    CarController& car = MakeCar();
    Seconds(1.0f);
    ASSERT_TRUE(car.simulated());
    for (CarWheel* wheel : car.wheels()) {
        EXPECT_TRUE(wheel->isGrounded());
        // Contact alone would also hold for a wheel that merely touches the ground. Compression
        // shows that the springs bear weight.
        EXPECT_GT(wheel->compression(), 0.05f) << "the springs carry the car";
    }
    EXPECT_GT(car.transform().position().y, 0.5f) << "the body rides above the ground";
    EXPECT_NEAR(car.speed(), 0.0f, 0.5f);
    EXPECT_EQ(car.currentGear(), 0);

    car.SetInputs(1, 0, 0, false);
    Seconds(5.0f);
    EXPECT_GT(car.speed(), 70.0f);
    EXPECT_LT(car.speed(), 130.0f);
    // speed() is in km/h and the body's velocity in m/s, hence the 3.6: 20 m/s reads as 72 km/h.
    // forwardSpeed() stays in m/s, so it is scaled the same way below.
    EXPECT_NEAR(car.speed(), car.body()->velocity().magnitude() * 3.6f, 1e-3f);
    EXPECT_NEAR(car.forwardSpeed() * 3.6f, car.speed(), 1.0f) << "straight ahead";
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.5f);
    EXPECT_GE(car.currentGear(), 2);
    EXPECT_GT(car.engineRpm(), 800.0f);

    // A slow car: the pull fades out short of its top speed.
    CarController& slow = MakeCar({20, 1, 0});
    // The first car is still at full throttle in the same world, so this one starts 20 m to the
    // side. The limit is lowered before any throttle is given.
    slow.maxSpeed = 60.0f;
    Seconds(1.0f);
    slow.SetInputs(1, 0, 0, false);
    Seconds(10.0f);
    EXPECT_GT(slow.speed(), 50.0f);
    EXPECT_LT(slow.speed(), slow.maxSpeed + 0.5f);
}

TEST_F(VehicleControllerTest, VisibleWheelsArePlacedWhereTheyAreDrawnOrWhenLookedUp) {
    CarController& car = MakeCar();
    DriveUpTo(car, 30.0f);
    car.SetInputs(1, 0, 0.5f, false);
    Frames(10);
    engine::Transform& visible = *car.frontLeftWheel->transform().GetChild(0);
    // With no drawing backend the frames skip placing the meshes, so the child still sits at its
    // wheel's origin after the drive. The explicit call below then does the work on demand.
    EXPECT_EQ(visible.localPosition(), Vector3::Zero()) << "headless frames leave it alone";
    car.PlaceVisibleWheels();
    EXPECT_LT(visible.position().y, car.frontLeftWheel->transform().position().y - 0.05f)
        << "a lookup hangs it on its spring";

    // Where frames are drawn each frame places them; a lookup then finds the same pose.
    world_->Service<engine::RenderSystem>().SetBackend(std::make_unique<DrawingBackend>());
    for (int frame = 0; frame < 3; ++frame) {
        Frames(1);
        for (CarWheel* wheel : car.wheels()) {
            engine::Transform& shown = *wheel->transform().GetChild(0);
            // The pose left by the frame is saved before the lookup, which must then reproduce it.
            const Vector3 drawn = shown.localPosition();
            const Quaternion turned = shown.localRotation();
            car.PlaceVisibleWheels();
            // Components are compared one by one with ==, with no tolerance, so a lookup may not
            // shift a drawn wheel even by a rounding error.
            EXPECT_TRUE(shown.localPosition().x == drawn.x && shown.localPosition().y == drawn.y &&
                        shown.localPosition().z == drawn.z);
            EXPECT_TRUE(shown.localRotation().x == turned.x &&
                        shown.localRotation().y == turned.y &&
                        shown.localRotation().z == turned.z && shown.localRotation().w == turned.w);
        }
    }
}

TEST_F(VehicleControllerTest, DriveTypePicksTheWheelsThatPull) {
    // Wheels without grip cannot pull: a car moves off only if some driven wheel still grips.
    struct Case {
        DriveType drive;
        bool frontGrips;
        bool movesOff;
    };
    // Each drive type runs once with grip at the front and once with grip at the rear. Rear-wheel
    // drive with grip at the front stays put because its driven wheels spin freely, while
    // all-wheel drive moves off either way.
    const Case cases[] = {
        {DriveType::RearWheelDrive, true, false}, {DriveType::RearWheelDrive, false, true},
        {DriveType::FrontWheelDrive, true, true}, {DriveType::FrontWheelDrive, false, false},
        {DriveType::AllWheelDrive, true, true},   {DriveType::AllWheelDrive, false, true}};
    std::vector<CarController*> cars;
    for (const Case& c : cases) {
        // The index is read before the car is added to the list, so the six cars stand at x = 0,
        // 10, 20 and so on up to 50 and drive side by side without touching.
        CarController& car = MakeCar({10.0f * static_cast<float>(cars.size()), 1, 0}, c.drive);
        for (CarWheel* wheel : {car.frontLeftWheel, car.frontRightWheel})
            wheel->frictionSlip = c.frontGrips ? 1.6f : 0.0f;
        for (CarWheel* wheel : {car.rearLeftWheel, car.rearRightWheel})
            wheel->frictionSlip = c.frontGrips ? 0.0f : 1.6f;
        cars.push_back(&car);
    }
    Seconds(1.0f);
    // Throttle is given after the shared settling second, so the cars start together and are
    // measured over the same two seconds.
    for (CarController* car : cars) car->SetInputs(1, 0, 0, false);
    Seconds(2.0f);
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "drive " << static_cast<int>(cases[i].drive)
                     << (cases[i].frontGrips ? ", front grips" : ", rear grips"));
        // Comparing two booleans covers both outcomes: over 10 km/h where the car should move off,
        // and at most 10 where it should not. The speed is printed on failure.
        EXPECT_EQ(cars[i]->speed() > 10.0f, cases[i].movesOff) << cars[i]->speed();
    }
}

TEST_F(VehicleControllerTest, BrakingStopsTheCarThenTheBrakePedalReverses) {
    CarController& car = MakeCar();
    DriveUpTo(car, 70.0f);
    float startZ = car.transform().position().z;
    car.SetInputs(0, 1, 0, false);
    int frames = 0;
    // 250 frames of 0.02 s make the 5 s limit. The loop ends a little above standstill because the
    // pedal is still down and would soon drive the car backwards.
    while (car.forwardSpeed() > 0.3f && frames < 250) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 250) << "stops within 5 s";
    // 70 km/h is about 19.4 m/s, so stopping within 45 m takes an average of at least 4.2 m/s².
    EXPECT_LT(car.transform().position().z - startZ, 45.0f) << "stopping distance";
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1.0f) << "brakes straight";

    // The brake input is not touched again. The same held pedal that stopped the car now drives it
    // in reverse, which shows as gear -1 and a negative forward speed.
    Seconds(3.0f);
    EXPECT_TRUE(car.isReversing());
    EXPECT_EQ(car.currentGear(), -1);
    EXPECT_LT(car.forwardSpeed(), -3.0f);
    // speed() has no sign, so the reverse limit is checked against it directly.
    EXPECT_LT(car.speed(), car.maxReverseSpeed + 1.0f);
}

TEST_F(VehicleControllerTest, SteeringTurnsTheCarTheWayAsked) {
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        // The two cars start 200 m apart, since the first one is still circling while the second
        // is tested.
        CarController& car = MakeCar({steer * 100.0f, 1, 0});
        DriveUpTo(car, 40.0f);
        EXPECT_NEAR(car.steerAngle(), 0.0f, 1e-3f);
        car.SetInputs(0.3f, 0, steer, false);
        Seconds(2.0f);
        // Multiplying by the steer sign lets one check serve both directions: a left turn of -50°
        // times -1 is 50, which is above 45.
        EXPECT_GT(Heading(car) * steer, 45.0f) << "turned right for +1, left for -1";
        EXPECT_GT((car.transform().position().x - steer * 100.0f) * steer, 3.0f);
        EXPECT_GT(car.transform().up().y, 0.95f) << "stays upright";
    }
}

TEST_F(VehicleControllerTest, SteeringLockShrinksWithSpeed) {
    CarController& car = MakeCar();
    Seconds(1.0f);
    car.SetInputs(0, 0, 1, false);
    Seconds(0.5f);
    // Half a second is enough at rest for the wheels to swing to the full lock. The front wheels
    // follow the controller's angle and the rear ones stay straight.
    EXPECT_NEAR(car.steerAngle(), car.maxSteerAngle, 0.5f);
    EXPECT_NEAR(car.frontLeftWheel->steerAngle(), car.maxSteerAngle, 0.5f);
    EXPECT_FLOAT_EQ(car.rearLeftWheel->steerAngle(), 0.0f) << "rear wheels never steer";

    car.SetInputs(1, 0, 0, false);
    // The run goes 5 km/h past the speed at which the lock is smallest, so a small loss of speed
    // in the turn does not widen it again. It is bounded at 1500 frames, or 30 s.
    for (int i = 0; i < 1500 && car.speed() < car.highSpeedSteerSpeed + 5.0f; ++i) Frames(1);
    car.SetInputs(1, 0, 1, false);
    Frames(1);
    // At the normal rate the wheels would take several frames to arrive, and the car would slow
    // down meanwhile. A huge rate brings the angle to the limit in one frame, while the speed is
    // still high.
    car.steerResponse = 1000.0f;  // straight to the limit
    Frames(1);
    EXPECT_NEAR(car.steerAngle(), car.highSpeedSteerAngle, 0.5f);
}

TEST_F(VehicleControllerTest, EngineOffIgnoresThrottleUntilStartedAgain) {
    CarController& car = MakeCar();
    Seconds(1.0f);
    car.KillEngine();
    EXPECT_FALSE(car.engineRunning);
    Vector3 parked = car.transform().position();
    car.SetInputs(1, 0, 0, false);
    Seconds(2.0f);
    // The small allowance covers the car settling on its springs, not driving.
    EXPECT_LT(Vector3::Distance(car.transform().position(), parked), 0.3f);
    EXPECT_EQ(car.currentGear(), 0);
    EXPECT_FALSE(car.ActivateNitro()) << "no nitro with the engine off";
    // A refused activation must not cost a charge, so the two charges of a fresh store are still
    // there.
    EXPECT_EQ(PrefsManager::GetNosCount(), 2);

    // The throttle given while the engine was off is still held, so restarting is enough to make
    // the car pull away with no new SetInputs.
    car.ToggleEngine();
    EXPECT_TRUE(car.engineRunning);
    Seconds(2.0f);
    EXPECT_GT(car.speed(), 20.0f);
    car.ToggleEngine();
    EXPECT_FALSE(car.engineRunning);
}

TEST_F(VehicleControllerTest, HandbrakeInAHardTurnSlidesTheRearAndTheDriftHookFires) {
    CarController& car = MakeCar();
    DriftRecorder drift;
    // The car keeps a pointer to this local recorder, so the world must not be stepped once the
    // test body has ended.
    car.carPhysics = &drift;
    DriveUpTo(car, 70.0f);
    car.SetInputs(0, 0, 1, false);
    Seconds(1.0f);  // a hard turn on grip alone is no drift
    // Settling and turning take 50 frames each and the acceleration adds more, so a report per
    // step comes to more than 100. This also proves that the zero drifts below are not due to
    // silence.
    EXPECT_GT(drift.reports, 100) << "told every physics step";
    EXPECT_EQ(drift.drifting, 0);

    car.SetInputs(0, 0, 1, true);
    float strongest = 0.0f;
    for (int i = 0; i < 75; ++i) {
        Frames(1);
        // The slide can build up and fade within the 75 frames, so the peak is kept and not the
        // last value. The skid has a sign for its side, hence the absolute value.
        strongest = std::max(strongest, std::abs(car.rearSkid()));
    }
    EXPECT_GT(strongest, CarController::kDriftSkid);
    EXPECT_GT(drift.drifting, 10);
    EXPECT_GT(car.transform().up().y, 0.9f) << "slides, does not roll over";
}

TEST_F(VehicleControllerTest, NitroSpendsOneStoredChargeAndPushesTheCar) {
    CarController& boosted = MakeCar({0, 1, 0});
    // The control car. It gets the same inputs over the same frames, so the difference in speed
    // comes from the nitro.
    CarController& plain = MakeCar({10, 1, 0});
    Seconds(1.0f);
    boosted.SetInputs(1, 0, 0, false);
    plain.SetInputs(1, 0, 0, false);
    Seconds(1.0f);
    ASSERT_EQ(CarController::NitroCharges(), 2);  // a fresh store's charges

    EXPECT_TRUE(boosted.ActivateNitro());
    EXPECT_TRUE(boosted.NitroActive());
    // The charge is taken at the moment of activation, before a frame runs. A second request
    // during the boost is refused and takes nothing.
    EXPECT_EQ(PrefsManager::GetNosCount(), 1);
    EXPECT_FALSE(boosted.ActivateNitro()) << "one charge at a time";
    EXPECT_EQ(PrefsManager::GetNosCount(), 1);
    // The extra 0.1 s, five frames, carries the clock safely past the end of the boost.
    Seconds(boosted.nitroDuration + 0.1f);
    EXPECT_FALSE(boosted.NitroActive());
    EXPECT_GT(boosted.speed(), plain.speed() + 10.0f);

    PrefsManager::SetNosCount(0);
    // The boosted car is already ahead in speed, so what is tested is that this gap does not grow,
    // not that it vanishes.
    float gap = boosted.speed() - plain.speed();
    EXPECT_FALSE(boosted.ActivateNitro());
    EXPECT_EQ(PrefsManager::GetNosCount(), 0);
    Seconds(1.0f);
    EXPECT_LE(boosted.speed() - plain.speed(), gap + 0.5f) << "no boost without charges";

    // Refilling sets the stored count back to two, and the next activation leaves one.
    boosted.RefillNitro();
    EXPECT_EQ(PrefsManager::GetNosCount(), 2);
    EXPECT_TRUE(boosted.ActivateNitro());
    EXPECT_EQ(PrefsManager::GetNosCount(), 1);
}

TEST_F(VehicleControllerTest, ResetCarStandsItUprightThreeUnitsHigherAtRest) {
    CarController& car = MakeCar();
    DriveUpTo(car, 30.0f);
    car.body()->SetRotation(Quaternion::Euler(10, 70, 80));  // toppled
    car.body()->SetAngularVelocity({1, 2, 3});
    // The rotation is set on the physics body, so one frame is run before the transform is read as
    // the starting point.
    Frames(1);
    Vector3 before = car.transform().position();

    car.ResetCar();
    // Checked with no frame in between, as the reset takes effect at once. The result is identity,
    // so the 70° of yaw is dropped along with the tilt.
    EXPECT_TRUE(car.transform().rotation() == Quaternion::Identity());
    EXPECT_NEAR(car.transform().position().y, before.y + 3.0f, 1e-4f);
    EXPECT_NEAR(car.transform().position().x, before.x, 1e-4f);
    EXPECT_NEAR(car.body()->velocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(car.body()->angularVelocity().magnitude(), 0.0f, 1e-5f);

    // DriveUpTo left the throttle open. It is closed here so that the car drops straight down and
    // is not driving when it lands.
    car.SetInputs(0, 0, 0, false);
    Seconds(2.0f);
    EXPECT_GT(car.transform().up().y, 0.99f) << "lands on its wheels";
    for (CarWheel* wheel : car.wheels()) EXPECT_TRUE(wheel->isGrounded());

    // The game resets the current car by its object.
    before = car.transform().position();
    // The static overload finds the controller from the object. It lifts the car by another three
    // units even though it was already upright.
    CarController::ResetCar(car.gameObject());
    EXPECT_NEAR(car.transform().position().y, before.y + 3.0f, 1e-4f);
}

TEST_F(VehicleControllerTest, DisabledControllerLeavesAPlainBodyAndComesBackOnEnable) {
    CarController& car = MakeCar();
    Seconds(1.0f);
    car.SetEnabled(false);
    EXPECT_FALSE(car.simulated());
    for (CarWheel* wheel : car.wheels()) EXPECT_FALSE(wheel->isGrounded());
    // The controller stores this input while disabled but does not act on it. The same throttle
    // makes the car drive off once it is enabled again, without another call.
    car.SetInputs(1, 0, 0, false);
    Seconds(1.0f);
    EXPECT_LT(car.speed(), 1.0f) << "parked: no wheels pull";

    car.SetEnabled(true);
    Seconds(2.0f);
    EXPECT_TRUE(car.simulated());
    EXPECT_GT(car.speed(), 20.0f);
}

TEST_F(VehicleControllerTest, AddedCollidersRebuildTheBodyAndTheCarDrivesOn) {
    // The game switches extra colliders on under a car it hands to the player; the scene then
    // builds a new Bullet body, and the wheels must move onto it.
    CarController& car = MakeCar();
    DriveUpTo(car, 40.0f);
    GameObject& extra = world_->CreateObject("Colliders", &car.gameObject());
    // The new box spans y = 0.3 to 0.7 above the car's origin, resting on the top of the body box,
    // which ends at 0.3. It cannot scrape the ground and slow the car.
    extra.transform().SetLocalPosition({0, 0.5f, -0.5f});
    extra.AddComponent<engine::BoxCollider>().size = {1.6f, 0.4f, 2.0f};
    Seconds(2.0f);
    // The throttle is still open from DriveUpTo, so rising from 40 to over 60 km/h shows that the
    // wheels pull the rebuilt body.
    EXPECT_GT(car.speed(), 60.0f);
    EXPECT_GT(car.transform().position().y, 0.5f);
    for (CarWheel* wheel : car.wheels()) EXPECT_TRUE(wheel->isGrounded());
}

TEST_F(VehicleControllerTest, LightsFollowTheSwitchTheBrakeAndReversing) {
    CarController& car = MakeCar();
    auto addLight = [&](CarLightKind kind) -> CarLight& {
        GameObject& o = world_->CreateObject("Light", &car.gameObject());
        CarLight& light = o.AddComponent<CarLight>();
        light.kind = kind;
        return light;
    };
    CarLight& head = addLight(CarLightKind::Headlight);
    CarLight& brake = addLight(CarLightKind::BrakeLight);
    CarLight& reverse = addLight(CarLightKind::ReverseLight);
    // The lenses drawn for them: brake and reverse lamps go with the same inputs.
    auto addLamp = [&](const char* role) -> engine::Lamp& {
        engine::Lamp& lamp =
            world_->CreateObject("Lamp", &car.gameObject()).AddComponent<engine::Lamp>();
        lamp.role = role;
        return lamp;
    };
    engine::Lamp& brakeLamp = addLamp("brake");
    engine::Lamp& reverseLamp = addLamp("reverse");
    // MakeCar returned before these children existed. Awake is called by hand so that the
    // controller looks for its lights again.
    car.Awake();  // collect the lights added after creation
    Seconds(1.0f);
    EXPECT_FALSE(head.lit());
    car.SetLights(true);
    car.SetInputs(0, 1, 0, false);
    // From a standstill the brake pedal selects reverse, so after a second the car is rolling
    // backwards and the reverse lights are on instead of the brake lights.
    Seconds(1.0f);
    EXPECT_TRUE(head.lit());
    EXPECT_FALSE(brake.lit()) << "standing on the brake reverses";
    EXPECT_TRUE(reverse.lit());
    EXPECT_FALSE(brakeLamp.lit);
    EXPECT_TRUE(reverseLamp.lit);
    car.ToggleLights();
    // Two seconds of throttle cancel the backward roll and get the car moving forwards. Two frames
    // on the brake are then too short to stop it, so the pedal counts as braking.
    car.SetInputs(1, 0, 0, false);
    Seconds(2.0f);
    car.SetInputs(0, 1, 0, false);
    Frames(2);
    EXPECT_FALSE(head.lit());
    EXPECT_TRUE(brake.lit());
    EXPECT_FALSE(reverse.lit());
    EXPECT_TRUE(brakeLamp.lit);
    EXPECT_FALSE(reverseLamp.lit);
    // The brake input is still held, so the lamp goes out because the controller is disabled and
    // not because the pedal was let go. No frame is needed for it.
    car.SetEnabled(false);  // parked: dark
    EXPECT_FALSE(brakeLamp.lit);
}

TEST_F(VehicleControllerTest, DrivingTwoHundredMetresThenAHardTurnDrifts) {
    CarController& car = MakeCar();
    DriftRecorder drift;
    car.carPhysics = &drift;
    Seconds(1.0f);
    car.SetInputs(1, 0, 0, false);
    while (car.transform().position().z < 200.0f && clock_.NowMicros() < 60'000'000) Frames(1);
    // The loop above also ends when the clock reaches 60 s. This assertion turns such a timeout
    // into a failure instead of testing a turn at the wrong place.
    ASSERT_GE(car.transform().position().z, 200.0f);
    EXPECT_NEAR(car.transform().position().x, 0.0f, 1.0f) << "kept straight on the road";
    EXPECT_EQ(drift.drifting, 0) << "no drift on the straight";
    float arrival = car.speed();
    EXPECT_GT(arrival, 100.0f);

    // Off the throttle, down to a cornering speed, then turn in hard on the handbrake.
    car.SetInputs(0, 1, 0, false);
    while (car.speed() > 70.0f) Frames(1);
    // The count is still zero just before the turn, so whatever is counted below comes from the
    // handbrake turn alone.
    EXPECT_EQ(drift.drifting, 0) << "no drift while braking straight";
    car.SetInputs(0, 0, 1, true);
    Seconds(1.5f);
    EXPECT_GT(drift.drifting, 10);
    EXPECT_GT(std::abs(Heading(car)), 60.0f) << "the car swung round";
    EXPECT_GT(car.transform().up().y, 0.9f);
}

// --- the player's controls, the dashboard, the AI and the chase camera ---

class VehicleControlsTest : public VehicleControllerTest {
  protected:
    // The base class goes first because it installs the preferences and the ground. The controls
    // are then wired by hand to buttons and panels that stand in for a HUD.
    void SetUp() override {
        VehicleControllerTest::SetUp();
        GameObject& hud = world_->CreateObject("Controls");
        controls_ = &hud.AddComponent<CarControlsInput>();
        auto button = [&](const char* name) {
            return &world_->CreateObject(name, &hud).AddComponent<CarControlButton>();
        };
        controls_->gasButton = button("Gas");
        controls_->brakeButton = button("Brake");
        controls_->leftButton = button("Left");
        controls_->rightButton = button("Right");
        controls_->handbrakeButton = button("Handbrake");
        controls_->nitroButton = button("Nitro");
        // These three objects are the panels that the control mode shows and hides. The wheel
        // component sits on its own panel, so the panel must exist before the component is added
        // to it.
        controls_->arrowControls = &world_->CreateObject("Arrows", &hud);
        controls_->steeringWheelControls = &world_->CreateObject("Wheel", &hud);
        controls_->tiltControls = &world_->CreateObject("Tilt", &hud);
        controls_->steeringWheel =
            &controls_->steeringWheelControls->AddComponent<CarSteeringWheel>();
    }

    CarControlsInput* controls_ = nullptr;
};

TEST_F(VehicleControlsTest, OnScreenButtonsDriveThePlayerCar) {
    // The controls are never told about this car. They find the player's car in the world
    // themselves.
    CarController& car = MakeCar();
    Seconds(1.0f);
    controls_->gasButton->Press();
    controls_->rightButton->Press();
    Frames(1);
    EXPECT_FLOAT_EQ(car.throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(car.steerInput, 1.0f);
    EXPECT_FALSE(car.handbrakeInput);
    controls_->handbrakeButton->Press();
    // Gas stays pressed while the steering changes sides. Right is let go first, so that left
    // alone decides the direction.
    controls_->rightButton->Release();
    controls_->leftButton->Press();
    Frames(1);
    EXPECT_FLOAT_EQ(car.steerInput, -1.0f);
    EXPECT_TRUE(car.handbrakeInput);

    // Holding the nitro button spends one charge, not one per frame.
    controls_->nitroButton->Press();
    Frames(10);
    EXPECT_TRUE(car.NitroActive());
    EXPECT_EQ(PrefsManager::GetNosCount(), 1);

    // Gas and handbrake are still pressed here. Disabling the controls clears the car's inputs at
    // once, without waiting for a frame, so the car does not drive on with nobody at the wheel.
    controls_->SetEnabled(false);  // the controls hidden when the player gets out
    EXPECT_FLOAT_EQ(car.throttleInput, 0.0f);
    EXPECT_FALSE(car.handbrakeInput);

    // A refill with both charges present leaves the count at two and does not add to it.
    PrefsManager::SetNosCount(2);
    controls_->RefillNitro();
    EXPECT_EQ(PrefsManager::GetNosCount(), 2);
}

TEST_F(VehicleControlsTest, KeyboardDrivesTooAndShiftFiresNitro) {
    CarController& car = MakeCar();
    Seconds(1.0f);
    input().PressKey(engine::KeyCode::W);
    input().PressKey(engine::KeyCode::D);
    // Keys ramp up like an axis, so half a second passes before the values are checked, and they
    // need only be close to 1.
    Seconds(0.5f);
    EXPECT_GT(car.throttleInput, 0.9f);
    EXPECT_GT(car.steerInput, 0.9f);
    input().PressKey(engine::KeyCode::Space);
    input().PressKey(engine::KeyCode::LeftShift);
    Frames(1);
    EXPECT_TRUE(car.handbrakeInput);
    EXPECT_TRUE(car.NitroActive());
    EXPECT_EQ(PrefsManager::GetNosCount(), 1);
    // Releasing everything before S is pressed ends the handbrake and lets the throttle fall back
    // to exactly zero.
    input().ReleaseAll();
    input().PressKey(engine::KeyCode::S);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(car.throttleInput, 0.0f);
    EXPECT_GT(car.brakeInput, 0.9f);
    EXPECT_FALSE(car.handbrakeInput);
}

TEST_F(VehicleControlsTest, GamepadTriggersAreThePedalsAndItsButtonsFollowTheirBindings) {
    CarController& car = MakeCar();
    Seconds(1.0f);
    // A trigger is analogue and reaches the pedal unchanged: 0.6 pulled gives 0.6 throttle, in a
    // single frame and without the ramp that keys have.
    input().SetGamepadAxis(engine::GamepadAxis::RightTrigger, 0.6f);
    input().SetGamepadAxis(engine::GamepadAxis::LeftX, 1.0f);
    input().PressGamepadButton(engine::GamepadButton::A);
    Frames(1);
    EXPECT_FLOAT_EQ(car.throttleInput, 0.6f);
    EXPECT_GT(car.steerInput, 0.9f);
    EXPECT_TRUE(car.handbrakeInput);
    input().ReleaseAll();
    input().SetGamepadAxis(engine::GamepadAxis::LeftTrigger, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(car.throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(car.brakeInput, 1.0f);

    // Rebound: the handbrake on B and J, nitro on X; the old inputs do nothing.
    controls_->handbrakePad = engine::GamepadButton::B;
    controls_->handbrakeKey = engine::KeyCode::J;
    controls_->nitroPad = engine::GamepadButton::X;
    input().ReleaseAll();
    // The former handbrake and nitro inputs are pressed first and stay down, so the later success
    // can only come from the new bindings.
    input().PressGamepadButton(engine::GamepadButton::A);
    input().PressKey(engine::KeyCode::Space);
    input().PressGamepadButton(engine::GamepadButton::RightShoulder);
    Frames(1);
    EXPECT_FALSE(car.handbrakeInput);
    EXPECT_FALSE(car.NitroActive());
    input().PressKey(engine::KeyCode::J);
    input().PressGamepadButton(engine::GamepadButton::X);
    Frames(1);
    EXPECT_TRUE(car.handbrakeInput);
    EXPECT_TRUE(car.NitroActive());
}

TEST_F(VehicleControlsTest, DesktopKeysReachTheCarWhenTheHudHasNoButtonForThem) {
    CarController& car = MakeCar();
    controls_->gameObject().AddComponent<DesktopControls>();
    Seconds(1.0f);
    const float y = car.transform().position().y;
    // Both keys go down in the same frame, and both must act. The lift is checked against 2.5
    // because the car may already be falling from its three-unit reset.
    input().PressKey(engine::KeyCode::R);
    input().PressKey(engine::KeyCode::L);
    Frames(1);
    EXPECT_GT(car.transform().position().y, y + 2.5f) << "reset lifts the car";
    EXPECT_TRUE(car.lightsOn);
    input().ReleaseAll();
    engine::Time::SetTimeScale(0.0f);  // paused: no key reaches the car
    // A frame with no key down separates the two presses, so the L that follows counts as a fresh
    // press. L toggles, so lights that stay on mean it was ignored.
    Frames(1);
    input().PressKey(engine::KeyCode::L);
    Frames(1);
    EXPECT_TRUE(car.lightsOn);
    // The time scale is static and TearDown does not restore it. Without this line the rest of
    // this test and later ones would run paused.
    engine::Time::SetTimeScale(1.0f);

    // With a driving HUD, only while a dialog does not cover it (its get-out button shows).
    GameObject& hud = world_->CreateObject("Hud");
    hud.AddComponent<engine::Canvas>();
    auto& handlers = hud.AddComponent<HudVehicleButtons>();
    GameObject& getOut = world_->CreateObject("GetOut", &hud);
    getOut.AddComponent<engine::RectTransform>();
    // The button is recognised by the call it makes, GetOut on the HUD's handler, so the binding
    // matters here and not the object's name.
    getOut.AddComponent<engine::Button>().onClick.calls.push_back({&handlers, "GetOut", {}});
    GameObject& dialog = world_->CreateObject("Dialog", &hud);
    // The dialog is as large as the screen area it is meant to block and comes after the button
    // under the same canvas, so it covers it.
    dialog.AddComponent<engine::RectTransform>().sizeDelta = {1280, 720};
    dialog.AddComponent<engine::Image>();
    input().ReleaseAll();
    Frames(1);
    input().PressKey(engine::KeyCode::L);
    Frames(1);
    EXPECT_TRUE(car.lightsOn) << "under the dialog";
    // The same key sequence is repeated with the dialog hidden. This time the lights go off, which
    // shows that the earlier press was held back by the dialog.
    dialog.SetActive(false);
    input().ReleaseAll();
    Frames(1);
    input().PressKey(engine::KeyCode::L);
    Frames(1);
    EXPECT_FALSE(car.lightsOn);
}

TEST_F(VehicleControlsTest, ControlModeComesFromTheSteeringSwitchesThenThePreference) {
    CarController& car = MakeCar();
    // Button, tilt and wheel are all active at once and give different values: 1.0, 0.2 × 2 = 0.4
    // and 135 / 270 = 0.5. The steering that reaches the car therefore tells which source was
    // used.
    controls_->rightButton->Press();
    controls_->SetTilt(0.2f);  // × sensitivity 2
    struct Case {
        bool accelerometer;
        bool steeringWheel;
        int preference;
        CarControlMode mode;
        float steer;
    };
    // With both switches off the preference decides, and an unknown value such as 7 falls back to
    // the arrow buttons. A switch that is on wins: in the last row the preference asks for tilt,
    // yet the wheel is used.
    const Case cases[] = {
        {false, false, 0, CarControlMode::ArrowButtons, 1.0f},
        {false, false, 1, CarControlMode::SteeringWheel, 0.5f},
        {false, false, 2, CarControlMode::Tilt, 0.4f},
        {false, false, 7, CarControlMode::ArrowButtons, 1.0f},
        {true, false, 0, CarControlMode::Tilt, 0.4f},
        {false, true, 2, CarControlMode::SteeringWheel, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accelerometer << c.steeringWheel << c.preference);
        VehicleControllerSettings::useAccelerometerForSteering = c.accelerometer;
        VehicleControllerSettings::useSteeringWheelForSteering = c.steeringWheel;
        PrefsManager::SetControlls(c.preference);
        controls_->steeringWheel->Hold(135.0f);  // half of its 270° lock; a hidden wheel recentres
        Frames(1);
        EXPECT_EQ(CarControlsInput::ControlMode(), c.mode);
        EXPECT_NEAR(car.steerInput, c.steer, 1e-4f);
        // Exactly one panel may be visible, the one for the current mode, so all three are checked
        // in each case.
        EXPECT_EQ(controls_->arrowControls->activeSelf(), c.mode == CarControlMode::ArrowButtons);
        EXPECT_EQ(controls_->steeringWheelControls->activeSelf(),
                  c.mode == CarControlMode::SteeringWheel);
        EXPECT_EQ(controls_->tiltControls->activeSelf(), c.mode == CarControlMode::Tilt);
    }
}

TEST_F(VehicleControlsTest, PlayerControlsLeaveAnAIDrivenCarAlone) {
    // The traffic car is created first, so a search that simply took the first car in the world
    // would pick the wrong one.
    CarController& traffic = MakeCar({0, 1, 0});
    traffic.externalController = true;
    traffic.SetInputs(0.25f, 0, 0, false);
    CarController& player = MakeCar({10, 1, 0});
    controls_->gasButton->Press();
    Frames(2);
    // The value set before the frames ran is unchanged, so the player's controls wrote nothing to
    // the traffic car.
    EXPECT_FLOAT_EQ(traffic.throttleInput, 0.25f);
    EXPECT_FLOAT_EQ(player.throttleInput, 1.0f);
    EXPECT_EQ(CarController::FindPlayerCar(*world_), &player);
}

TEST_F(VehicleControlsTest, DashboardShowsSpeedGearAndNitroCharges) {
    CarController& car = MakeCar();
    GameObject& panel = world_->CreateObject("Dashboard");
    auto label = [&](const char* name) {
        return &world_->CreateObject(name, &panel).AddComponent<engine::Text>();
    };
    CarDashboard& dashboard = panel.AddComponent<CarDashboard>();
    dashboard.speedText = label("Speed");
    dashboard.nitroText = label("Nitro");
    dashboard.gearText = label("Gear");
    Seconds(1.0f);
    EXPECT_EQ(dashboard.speedText->text, "0");
    // Gear 0 is shown as N; forward gears are shown as their number.
    EXPECT_EQ(dashboard.gearText->text, "N");
    EXPECT_EQ(dashboard.nitroText->text, "2");

    controls_->gasButton->Press();
    Seconds(3.0f);
    EXPECT_GT(dashboard.KMH(), 30.0f);
    EXPECT_NEAR(dashboard.KMH(), car.speed(), 2.0f);
    // The label is compared with the dashboard's own reading, because that may differ slightly
    // from the car's speed at this moment.
    EXPECT_EQ(dashboard.speedText->text,
              std::to_string(engine::Mathf::RoundToInt(dashboard.KMH())));
    EXPECT_EQ(dashboard.gearText->text, std::to_string(car.currentGear()));

    controls_->UseNitro();
    Frames(1);
    EXPECT_EQ(dashboard.nitroText->text, "1");
    // The stored count is changed without going through the car or the controls. RefreshNitro must
    // update the label straight away, with no frame in between.
    PrefsManager::SetNosCount(2);  // a granted refill
    dashboard.RefreshNitro();
    EXPECT_EQ(dashboard.nitroText->text, "2");
}

TEST_F(VehicleControlsTest, AIDriverFollowsWaypointsSlowsForTheCornerAndStops) {
    CarController& car = MakeCar();
    CarAIDriver& ai = car.gameObject().AddComponent<CarAIDriver>();
    ai.targetSpeed = 50.0f;
    // 60 m straight ahead, then 40 m to the right at the same z, which makes a right-angled corner
    // at the first waypoint.
    ai.waypoints = {&Point({0, 0, 60}), &Point({40, 0, 60})};
    controls_->gasButton->Press();  // the player's controls must not interfere
    // Adding the driver claims the car at once, before a frame runs, so the pressed gas button
    // never gets through to it.
    EXPECT_TRUE(car.externalController);
    float fastest = 0.0f;
    float atCorner = 0.0f;
    // At most 1500 frames, or 30 s. The assertion after the loop catches a driver that has not
    // finished by then.
    for (int i = 0; i < 50 * 30 && !ai.finished(); ++i) {
        Frames(1);
        fastest = std::max(fastest, car.speed());
        // Samples the last 6 m before the corner, while the first waypoint is still the target.
        // The highest speed is kept, so braking too late shows up.
        if (ai.currentWaypoint() == 0 && car.transform().position().z > 54.0f)
            atCorner = std::max(atCorner, car.speed());
    }
    ASSERT_TRUE(ai.finished());
    EXPECT_GT(fastest, 40.0f);
    EXPECT_LT(fastest, ai.targetSpeed + 8.0f);
    EXPECT_LT(atCorner, ai.targetSpeed - 10.0f) << "braked for the sharp turn";
    // The target takes the car's own height, so the distance is measured along the ground.
    EXPECT_LT(Vector3::Distance(car.transform().position(), {40, car.transform().position().y, 60}),
              ai.reachRadius + 0.5f);
    Seconds(4.0f);
    EXPECT_LT(car.speed(), 3.0f) << "stops at the end";

    // Disabling the driver hands the car back at once.
    ai.SetEnabled(false);
    EXPECT_FALSE(car.externalController) << "the player may drive it again";
}

TEST_F(VehicleControlsTest, ChaseCameraFollowsFromBehindAndSwitchesToCinematic) {
    CarController& car = MakeCar();
    CarCameraSettings& settings = car.gameObject().AddComponent<CarCameraSettings>();
    settings.distance = 7.0f;
    settings.height = 2.5f;
    GameObject& rig = world_->CreateObject("VehicleCamera");
    CarCamera& camera = rig.AddComponent<CarCamera>();
    camera.SetTarget(&car.gameObject());
    controls_->gasButton->Press();
    Seconds(3.0f);
    // The camera takes its distance from the settings component on its target, so 7 replaces its
    // own value.
    EXPECT_FLOAT_EQ(camera.distance, 7.0f) << "the car's own settings";

    // The slack applies to the horizontal distance alone; height and aim have fixed tolerances. A
    // dot product above 0.95 keeps the view within about 18° of the car.
    auto check = [&](float slack) {
        Vector3 carPos = car.transform().position();
        Vector3 camPos = rig.transform().position();
        Vector3 behind = carPos - camPos;
        EXPECT_GT(behind.z, 0.0f) << "behind the car";
        EXPECT_NEAR(std::hypot(behind.x, behind.z), camera.distance, slack);
        EXPECT_NEAR(camPos.y - carPos.y, camera.height, 0.5f);
        EXPECT_GT(Vector3::Dot(rig.transform().forward(), behind.normalized()), 0.95f)
            << "looks at the car";
    };
    check(4.0f);  // lags a little while the car speeds up
    controls_->gasButton->Release();
    // With the gas released the car slows down and the camera catches up, so the distance can be
    // checked more tightly.
    Seconds(6.0f);
    check(0.5f);

    // 30 m to the side, 6 m up and level with the car, far from the chase position, so the camera
    // can only be there if it jumped to the spot.
    Vector3 spot{30, 6, car.transform().position().z};
    camera.cinematicSpots = {&Point(spot)};
    camera.SetCinematicMode();
    Frames(1);
    EXPECT_EQ(camera.cameraMode, CarCameraMode::Cinematic);
    EXPECT_TRUE(rig.transform().position() == spot);
    Vector3 toCar = (car.transform().position() - spot).normalized();
    EXPECT_GT(Vector3::Dot(rig.transform().forward(), toCar), 0.99f);

    // The mode stays cinematic. With an empty list the camera circles at orbitRadius, measured
    // horizontally after one second.
    camera.cinematicSpots.clear();  // no spots: a slow orbit round the car
    Frames(50);
    Vector3 offset = rig.transform().position() - car.transform().position();
    EXPECT_NEAR(std::hypot(offset.x, offset.z), camera.orbitRadius, 0.1f);

    // One call leaves the cinematic mode for the chase view.
    camera.ChangeCamera();
    EXPECT_EQ(camera.cameraMode, CarCameraMode::ThirdPerson);
    Frames(1);
    check(0.1f);  // a mode change cuts straight to the new spot
}

}  // namespace
