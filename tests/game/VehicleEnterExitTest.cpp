/*
 * Takes a car through entering, leaving, hijacking, coin pickup and mission zones, and checks what
 * VehicleProperties leaves switched on or off. The fixture builds a world with a ground slab, a
 * HUD and an in-memory preference store; MakeCar then adds a parked car. GetIn and GetOut wrap the
 * car's own steps in the enabling and disabling that go with them, and GetIn has to come first.
 * Delayed effects depend on a manual clock, so nothing happens later unless a test advances it
 * through Seconds or the frame stepper. Immediate results are therefore checked before any time
 * passes, and delayed ones just before and just after they are due.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/vehicles/ChangeWheelTrafficToPlayer.h"
#include "game/vehicles/VehicleProperties.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarLight.h"
#include "packages/vehicle/CarWheel.h"
#include "support/RecordingAds.h"
#include "support/StepClock.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr int kFps = 50;
// Used both for the slab's layer and for the bit in each car's LayerMask. The two must agree for a
// car to count as Grounded.
constexpr int kGroundLayer = 13;

// One car on a ground slab, the HUD panels it uses, and the ads recorder.
class VehicleEnterExitTest : public ::testing::Test {
  protected:
    // The preference store is set twice because the static Prefs calls and the world each hold
    // their own. The time scale is static too, so it is put back to 1 in case an earlier test left
    // another value.
    void SetUp() override {
        engine::Prefs::SetCurrent(store.get());
        world.SetPreferenceStore(store.get());
        engine::Time::SetTimeScale(1.0f);
        GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(kGroundLayer);
        // The slab is 1 unit thick, so a centre at y = -0.5 puts its top face at y = 0. The cars
        // start slightly above that.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
        GameObject& hud = world.CreateObject("HUD");
        ui = &hud.AddComponent<ZVK_UiManager>();
        // The panels start hidden, so one that is found showing later must have been opened by the
        // code under test.
        ui->AdBrakepanel = &Hidden("AdBrakepanel", &hud);
        ui->EffectForcoin = &Hidden("EffectForcoin", &hud);
        ui->MissIonPanel = &Hidden("MissIonPanel", &hud);
    }

    // The static pointer would outlive the store, which is destroyed with the fixture.
    void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

    GameObject& Hidden(const char* name, GameObject* parent) {
        GameObject& object = world.CreateObject(name, parent);
        object.SetActive(false);
        return object;
    }

    // A car with four wheels (each with its visible wheel), a headlight, sounds, an exhaust,
    // its own shadow and a cone marker.
    VehicleProperties& MakeCar(Vector3 at, bool traffic = false) {
        // The body, controller and light are added before VehicleProperties, since its Rb,
        // CarController and carLights are expected to be filled as soon as this returns. A traffic
        // car also gets the body swap and TrafficCar.
        GameObject& car = world.CreateObject("Car");
        car.transform().SetPosition(at);
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 1200.0f;
        auto& controller = car.AddComponent<CarController>();
        const Vector3 spots[] = {{-0.8f, -0.2f, 1.35f},
                                 {0.8f, -0.2f, 1.35f},
                                 {-0.8f, -0.2f, -1.35f},
                                 {0.8f, -0.2f, -1.35f}};
        CarWheel* wheels[4];
        for (int i = 0; i < 4; ++i) {
            GameObject& wheel = world.CreateObject("Wheel", &car);
            wheel.transform().SetLocalPosition(spots[i]);
            wheels[i] = &wheel.AddComponent<CarWheel>();
            // This must stay the wheel's first child, because VisibleWheelsShown looks at
            // children().front().
            world.CreateObject("Visible", &wheel);
        }
        controller.frontLeftWheel = wheels[0];
        controller.frontRightWheel = wheels[1];
        controller.rearLeftWheel = wheels[2];
        controller.rearRightWheel = wheels[3];
        world.CreateObject("Headlight", &car).AddComponent<CarLight>();
        world.CreateObject(VehicleProperties::kAudioContainerName, &car);
        if (traffic) {
            auto& swap = car.AddComponent<ChangeWheelTrafficToPlayer>();
            swap.TrafficCarBody = &world.CreateObject("TrafficBody", &car);
            swap.PlayerCarBody = &Hidden("PlayerBody", &car);
            car.AddComponent<TrafficCar>();
        }
        auto& properties = car.AddComponent<VehicleProperties>();
        properties.Exuset = &Hidden("Exhaust", &car);
        properties.ownShdow = &world.CreateObject("OwnShadow", &car);
        // Traffic cars have no cone, so entering and leaving also get exercised with a null
        // ConeEffect.
        properties.ConeEffect = traffic ? nullptr : &world.CreateObject("Cone", &car);
        properties.TrafficCarAi = traffic;
        // The mask holds one bit per layer: layer 13 becomes 1 << 13 = 8192.
        properties.LayerMask = 1 << kGroundLayer;
        properties.SetEnabled(false);  // parked, as the game leaves it
        controller.SetEnabled(false);
        return properties;
    }

    // What the game manager does around the car's own steps.
    void GetIn(VehicleProperties& car) {
        // The component is enabled before the enter step and, in GetOut, disabled after the leave
        // step, so both steps run on an enabled component.
        car.SetEnabled(true);
        car.GetInCarForDrive();
    }
    // Work scheduled by the leave step must survive the disabling that follows at once. The
    // airborne test sees the body released half a second later, and the marked car's advert panel
    // still closes.
    void GetOut(VehicleProperties& car) {
        car.GetOutVehicle();
        car.SetEnabled(false);
    }

    // True when no visible wheel is hidden. A false result means at least one is hidden, not that
    // all four are. Each wheel needs a child here, as front() on an empty list is not valid.
    static bool VisibleWheelsShown(const VehicleProperties& car) {
        for (CarWheel* wheel : car.CarController->wheels())
            if (!wheel->gameObject().children().front()->activeSelf()) return false;
        return true;
    }
    // Looks at the CarWheel components themselves, which are switched separately from the visible
    // wheels below them.
    static bool WheelCollidersOn(const VehicleProperties& car) {
        for (CarWheel* wheel : car.CarController->wheels())
            if (!wheel->enabled()) return false;
        return true;
    }

    // Time moves in frames of 1 / 50 = 0.02 s, so the tests check a little to either side of a
    // deadline instead of exactly on it.
    void Seconds(double seconds) { frames.RealSeconds(seconds); }

    // Declaration order matters here: members are destroyed in reverse, so the stepper goes before
    // the world, and the world before the clock and store it was given.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    engine::World world{clock};
    testing_support::StepClock frames{clock, world, kFps};
    ZVK_UiManager* ui = nullptr;
};

TEST_F(VehicleEnterExitTest, CreationFindsItsPartsAndSwitchesTheLightsOff) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    ASSERT_NE(car.Rb, nullptr);
    ASSERT_NE(car.CarController, nullptr);
    ASSERT_EQ(car.carLights.size(), 1u);
    EXPECT_FALSE(car.carLights[0]->enabled());
    EXPECT_FALSE(car.carLights[0]->gameObject().activeSelf());
    // MakeCar leaves the component disabled, so it is enabled for one frame before the audio
    // container is looked at.
    car.SetEnabled(true);
    frames.Frames(1);
    EXPECT_EQ(car.AllAudioSource,
              car.gameObject().FindChild(VehicleProperties::kAudioContainerName));
    // Without this check the comparison above would also pass if both sides were null.
    EXPECT_NE(car.AllAudioSource, nullptr);
}

TEST_F(VehicleEnterExitTest, EnteringPreparesTheCarAtOnceAndBringsSoundsAndWheelsBackIn2s) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    // Hiding one wheel is enough to make VisibleWheelsShown false. It must stay false at 1.9 s and
    // turn true by 2.05 s, which shows that the delayed step brings the wheel back.
    car.CarController->wheels()[0]->gameObject().children().front()->SetActive(false);
    // Set by hand to resemble a parked car, so that the zero drag and the non-kinematic body
    // checked below must come from entering.
    car.Rb->drag = 50.0f;
    car.Rb->isKinematic = true;
    GetIn(car);

    EXPECT_TRUE(car.CarController->enabled());
    EXPECT_TRUE(WheelCollidersOn(car));
    EXPECT_TRUE(car.carLights[0]->gameObject().activeSelf());
    EXPECT_FALSE(car.ConeEffect->activeSelf());
    EXPECT_TRUE(car.Exuset->activeSelf());
    EXPECT_FALSE(car.ownShdow->activeSelf());
    EXPECT_FALSE(car.AllAudioSource->activeSelf());
    EXPECT_FALSE(car.Rb->isKinematic);
    EXPECT_FLOAT_EQ(car.Rb->drag, 0.0f);
    EXPECT_FLOAT_EQ(car.Rb->angularDrag, 0.0f);
    EXPECT_FALSE(ui->AdBrakepanel->activeSelf());  // no advert for an unmarked car

    // The two waits bracket the 2 s delay: nothing yet at 1.9 s, everything back at 1.9 + 0.15 =
    // 2.05 s.
    Seconds(1.9);
    EXPECT_FALSE(car.AllAudioSource->activeSelf());
    EXPECT_FALSE(VisibleWheelsShown(car));
    Seconds(0.15);
    EXPECT_TRUE(car.AllAudioSource->activeSelf());
    EXPECT_TRUE(VisibleWheelsShown(car));
}

TEST_F(VehicleEnterExitTest, AMarkedCarRunsAnAdvertBreakOnEnteringAndOnLeaving) {
    RecordingAds& ads = world.CreateObject("Ads").AddComponent<RecordingAds>();
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    car.IsCarOnintersial = true;
    // Counting from here keeps the checks independent of adverts requested earlier: one more after
    // entering, two more after leaving.
    const int before = ads.Count("showInterstitialAD");

    GetIn(car);
    EXPECT_TRUE(ui->AdBrakepanel->activeSelf());
    Seconds(1.05);
    EXPECT_FALSE(ui->AdBrakepanel->activeSelf());
    EXPECT_EQ(ads.Count("showInterstitialAD"), before + 1);
    // This brings the time since entering to 1.05 + 3.5 = 4.55 s, against about 2 s for an
    // unmarked car, because the advert break comes first.
    Seconds(3.5);  // 1500 + 2000 ms more before the sounds come back
    EXPECT_TRUE(car.AllAudioSource->activeSelf());

    GetOut(car);
    EXPECT_TRUE(ui->AdBrakepanel->activeSelf());
    Seconds(1.05);
    EXPECT_FALSE(ui->AdBrakepanel->activeSelf());
    EXPECT_EQ(ads.Count("showInterstitialAD"), before + 2);
}

TEST_F(VehicleEnterExitTest, LeavingACarOnTheGroundParksItAtOnce) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    GetIn(car);
    // Waiting past the 2 s delay brings sounds and visible wheels back on, so finding them off
    // after GetOut shows that leaving switched them off.
    Seconds(2.5);
    // Leaving takes a different course in the air, so the test stops here if the car has not
    // settled on the slab.
    ASSERT_TRUE(car.Grounded);
    GetOut(car);

    EXPECT_TRUE(car.Rb->isKinematic);
    EXPECT_FLOAT_EQ(car.Rb->drag, VehicleProperties::kParkedDrag);
    EXPECT_FLOAT_EQ(car.Rb->angularDrag, VehicleProperties::kParkedDrag);
    EXPECT_TRUE(car.ConeEffect->activeSelf());
    EXPECT_TRUE(car.ownShdow->activeSelf());
    EXPECT_FALSE(car.Exuset->activeSelf());
    EXPECT_FALSE(car.AllAudioSource->activeSelf());
    EXPECT_FALSE(car.CarController->enabled());
    EXPECT_FALSE(WheelCollidersOn(car));
    EXPECT_FALSE(VisibleWheelsShown(car));
    EXPECT_FALSE(car.carLights[0]->gameObject().activeSelf());
    EXPECT_FALSE(car.enabled());
}

TEST_F(VehicleEnterExitTest, LeavingACarInTheAirHoldsItThenLetsItSinkWithoutRoll) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    GetIn(car);
    car.Rb->useGravity = false;  // keep it up there until the player leaves
    car.transform().SetPosition({0, 8, 0});
    // Three different angles make it possible to tell which ones survive: yaw 40 must stay and
    // roll 25 must go to 0.
    car.transform().SetEulerAngles({5, 40, 25});
    // The move was made directly on the transform, so frames must pass before Grounded reflects
    // the new height.
    frames.Frames(2);
    ASSERT_FALSE(car.Grounded);
    GetOut(car);
    // Gravity can return right away because a kinematic body does not fall. It matters once the
    // hold ends.
    car.Rb->useGravity = true;

    EXPECT_TRUE(car.Rb->isKinematic);
    // The hold lasts about half a second: still kinematic at 0.45 s and at the same height,
    // released by 0.55 s.
    Seconds(0.45);
    EXPECT_TRUE(car.Rb->isKinematic);
    EXPECT_NEAR(car.transform().position().y, 8.0f, 1e-3f);
    Seconds(0.1);
    EXPECT_FALSE(car.Rb->isKinematic);
    EXPECT_FLOAT_EQ(car.Rb->drag, VehicleProperties::kParkedDrag);
    const Vector3 euler = car.transform().eulerAngles();
    EXPECT_NEAR(euler.y, 40.0f, 0.1f);
    EXPECT_NEAR(euler.z, 0.0f, 0.1f);
    Seconds(1.0);
    EXPECT_LT(car.transform().position().y, 8.0f);  // sinking against the drag
}

TEST_F(VehicleEnterExitTest, AHijackedTrafficCarGoesToThePlayerAndBackToTheTraffic) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0}, /*traffic=*/true);
    auto* traffic = car.GetComponent<TrafficCar>();
    auto* swap = car.GetComponent<ChangeWheelTrafficToPlayer>();
    // Puts the controller in the state of a car driven by traffic, which entering has to clear.
    car.CarController->externalController = true;

    car.CarController->ToggleEngine();  // the manager's toggle comes first
    GetIn(car);
    EXPECT_FALSE(traffic->enabled());
    EXPECT_FALSE(car.CarController->externalController);
    EXPECT_TRUE(car.CarController->engineRunning);
    EXPECT_TRUE(swap->PlayerCarBody->activeSelf());
    EXPECT_FALSE(swap->TrafficCarBody->activeSelf());

    // Toggled once more before leaving, yet the engine must end up running, since the car returns
    // to traffic instead of being parked.
    car.CarController->ToggleEngine();
    GetOut(car);
    EXPECT_TRUE(traffic->enabled());
    EXPECT_TRUE(car.CarController->engineRunning);
    EXPECT_TRUE(swap->TrafficCarBody->activeSelf());
    EXPECT_FALSE(swap->PlayerCarBody->activeSelf());
    // Unlike a parked car, which gets kParkedDrag and a kinematic body, a returned traffic car
    // must be free to move.
    EXPECT_FLOAT_EQ(car.Rb->drag, 0.0f);
    EXPECT_FLOAT_EQ(car.Rb->angularDrag, 0.0f);
    EXPECT_FALSE(car.Rb->isKinematic);
    EXPECT_FALSE(car.enabled());
}

TEST_F(VehicleEnterExitTest, DrivingThroughACoinPaysTenAndTheCoinComesBack) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    GameObject& coin = world.CreateObject("Coin");
    coin.SetTag("Coin");
    auto& collider = coin.AddComponent<engine::BoxCollider>();
    PrefsManager::SetCoinsValue(100);

    // The trigger callback is called directly, so the result does not depend on the physics
    // noticing an overlap. The balance goes from 100 to 100 + 10 = 110.
    car.OnTriggerEnter(collider);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 110);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_TRUE(ui->EffectForcoin->activeSelf());
    // The coin and the effect have separate delays: by 2.05 s the coin is back while the effect
    // still shows, and by 3.05 s the effect is gone too.
    Seconds(2.05);
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_TRUE(ui->EffectForcoin->activeSelf());
    Seconds(1.0);
    EXPECT_FALSE(ui->EffectForcoin->activeSelf());

    // The same coin is active again by now, so an unchanged 110 and a coin left showing mean that
    // a car under traffic control does not collect.
    VehicleProperties& trafficCar = MakeCar({10, 0.5f, 0}, /*traffic=*/true);
    trafficCar.OnTriggerEnter(collider);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 110);
    EXPECT_TRUE(coin.activeSelf());
}

TEST_F(VehicleEnterExitTest, AMissionZoneOpensTheOfferOnEntryAndClosesItOnExit) {
    VehicleProperties& car = MakeCar({0, 0.5f, 0});
    GameObject& zone = world.CreateObject("Zone");
    zone.SetTag("Checkpoint");
    auto& collider = zone.AddComponent<engine::BoxCollider>();
    // Entry and exit are called directly with the tagged zone's collider, and the panel must
    // follow each call at once.
    car.OnTriggerEnter(collider);
    EXPECT_TRUE(ui->MissIonPanel->activeSelf());
    car.OnTriggerExit(collider);
    EXPECT_FALSE(ui->MissIonPanel->activeSelf());
}

}  // namespace
