// Every car a player meets in the free-mode town can be driven: each carries a handle zone that
// offers the get-in button, its ground test sees the road, and the support parts sit on it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/HudVehicleButtons.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/player/ZVK_GameControl.h"
#include "game/vehicles/BrakeEmissionController.h"
#include "game/vehicles/CarStateHandler.h"
#include "game/vehicles/VehicleProperties.h"
#include "game/vehicles/ZVK_CarShadow.h"
#include "game/vehicles/hornbtn.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/traffic/TrafficSpawner.h"
#include "packages/vehicle/CarController.h"
#include "support/FreePlayScene.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr const char* kHandleTag = "Carhandle";

// The handle zones that belong to `car`: trigger colliders tagged for it whose nearest vehicle
// controller above them is the car's own.
std::vector<engine::Collider*> HandleZones(const GameObject& car) {
    std::vector<engine::Collider*> zones;
    for (engine::Collider* collider : car.GetComponentsInChildren<engine::Collider>(true)) {
        if (!collider->isTrigger || !collider->gameObject().CompareTag(kHandleTag)) continue;
        if (collider->gameObject().GetComponentInParent<CarController>() ==
            car.GetComponent<CarController>())
            zones.push_back(collider);
    }
    return zones;
}

class DrivableCarsTest : public ::testing::Test {
  protected:
    void LoadFreePlay() {
        ASSERT_TRUE(testing_support::LoadFreePlay(session));
        game = ZVK_GameManager::Instance;
        ASSERT_NE(game, nullptr);
    }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }

    // Every car of the scene and every car template the scene spawns from.
    std::vector<const GameObject*> AllCarsAndTemplates() {
        std::vector<const GameObject*> cars;
        for (CarController* car : session.world().FindObjectsOfType<CarController>(true))
            cars.push_back(&car->gameObject());
        for (GameObject* offer : game->Cars) cars.push_back(offer);
        for (GameObject* phone : game->ForMobileCar) cars.push_back(phone);
        auto* traffic = Object("Traffic/CarSpawner").GetComponent<TrafficSpawner>();
        for (GameObject* car : traffic->carTemplates) cars.push_back(car);
        return cars;
    }

    app::HeadlessSession session;
    ZVK_GameManager* game = nullptr;
};

TEST_F(DrivableCarsTest, EveryCarAndCarTemplateCarriesAHandleZone) {
    LoadFreePlay();
    const std::vector<const GameObject*> cars = AllCarsAndTemplates();
    // Five own cars, four parked, five offered, three by phone, four kinds of traffic.
    EXPECT_GE(cars.size(), 21u);
    for (const GameObject* car : cars) {
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(HandleZones(*car).size(), 1u) << car->Path();
        EXPECT_NE(car->GetComponent<VehicleProperties>(), nullptr) << car->Path();
    }
}

TEST_F(DrivableCarsTest, SupportPartsSitOnTheOwnAndParkedCars) {
    LoadFreePlay();
    std::set<const engine::Material*> brakeMaterials;
    for (const char* path : {"PlayerCars/PupRunner", "PlayerCars/AlphaHowler", "ParkedCars/Parked0",
                             "ParkedCars/Parked3"}) {
        GameObject& car = Object(path);
        car.SetActive(true);  // the own cars other than the chosen one wait switched off
        EXPECT_NE(car.GetComponent<ZVK_CarShadow>(), nullptr) << path;
        EXPECT_NE(car.GetComponent<CarStateHandler>(), nullptr) << path;
        auto* brakes = car.GetComponent<BrakeEmissionController>();
        ASSERT_NE(brakes, nullptr) << path;
        EXPECT_EQ(brakes->carController, car.GetComponent<CarController>()) << path;
        EXPECT_NE(brakes->emissionMaterial, nullptr) << path;
        // Each car lights its own brake lights, not every parked car's as well.
        EXPECT_TRUE(brakeMaterials.insert(brakes->emissionMaterial).second) << path;
        auto horns = car.GetComponentsInChildren<hornbtn>(true);
        ASSERT_EQ(horns.size(), 1u) << path;
        EXPECT_NE(horns[0]->horn, nullptr) << path;
    }
}

// Parked cars far from the player's view are switched off after the first seconds and come
// back when the player comes near; in a level the activator is not there to bring them back.
TEST_F(DrivableCarsTest, ParkedCarsFarFromTheViewWaitSwitchedOffUntilThePlayerComesNear) {
    LoadFreePlay();
    GameObject& car = Object("ParkedCars/Parked0");
    session.RunGameSeconds(3.5);
    EXPECT_FALSE(car.activeSelf());
    const Vector3 spot = car.transform().position();
    game->TPSPlayer->transform().SetPosition(spot + Vector3(-3, 0.2f, 0));
    session.RunGameSeconds(2.0);
    EXPECT_TRUE(car.activeSelf());
}

// Walking up to a parked car: the get-in button comes up and the car becomes the current one;
// the button then puts the player in it.
TEST_F(DrivableCarsTest, StandingAtAParkedCarOffersTheGetInButtonAndItGetsIn) {
    LoadFreePlay();
    GameObject& car = Object("ParkedCars/Parked1");
    ASSERT_NE(ZVK_GameControl::manager, nullptr);
    GameObject* button = ZVK_GameControl::manager->getInVehicle;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->activeSelf());

    GameObject* player = game->TPSPlayer;
    ASSERT_NE(player, nullptr);
    const engine::Transform& exit = *car.GetComponent<VehicleProperties>()->TpsPosition;
    player->transform().SetPosition(exit.position() + Vector3(0, 0.2f, 0));
    session.RunFrames(5);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_EQ(game->CurrentCar, &car);

    session.Tap("HUD/TpsControle/GetIn");
    session.RunRealSeconds(0.2);
    EXPECT_EQ(game->TpsStatus, PlayerStatus::CarDriving);
    EXPECT_TRUE(car.GetComponent<CarController>()->enabled());
}

// Driving the own car down the road: its ground test sees the road, so getting out parks it
// the grounded way (held at once, no drop).
TEST_F(DrivableCarsTest, TheGroundTestSeesTheRoadAndAnExitOnTheRoadParksAtOnce) {
    LoadFreePlay();
    GameObject& car = Object("PlayerCars/PupRunner");
    auto& properties = *car.GetComponent<VehicleProperties>();
    game->CurrentCar = &car;
    game->GetInVehicle();
    session.RunRealSeconds(0.5);
    ASSERT_EQ(game->TpsStatus, PlayerStatus::CarDriving);
    auto& controller = *car.GetComponent<CarController>();
    controller.externalController = true;
    controller.SetInputs(0.6f, 0.0f, 0.0f, false);
    session.RunGameSeconds(2.0);
    EXPECT_GT(controller.speed(), 10.0f);
    EXPECT_TRUE(properties.Grounded);
    controller.SetInputs(0.0f, 1.0f, 0.0f, true);
    session.RunGameSeconds(3.0);
    EXPECT_TRUE(properties.Grounded);

    game->GetOutVehicle();
    EXPECT_TRUE(car.GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(properties.enabled());
}

// The offer's car comes down on the road a few metres ahead of the walking player, wherever
// the player is, and it drives.
TEST_F(DrivableCarsTest, TheOfferedCarArrivesOnTheRoadAheadOfThePlayerAndDrives) {
    LoadFreePlay();
    GameObject& player = *game->TPSPlayer;
    // On the sidewalk of block 1_1, facing east along the road at z = -36.
    player.transform().SetPositionAndRotation({-60, 0.2f, -43},
                                              engine::Quaternion::Euler(0, 90, 0));
    session.RunFrames(2);
    PrefsManager::SetCurrentCarOnVideo(1);
    game->ShowCarPanelFirstTime();
    EXPECT_EQ(session.Tap("Switching/CarOfferCanvas/CarPanelBase/TakeButton"), "");
    session.RunRealSeconds(1.2);
    GameObject* car = game->DefaultRewardedCar;
    ASSERT_NE(car, nullptr);
    const Vector3 at = car->transform().position();
    const Vector3 from = player.transform().position();
    const float away = Vector3(at.x - from.x, 0, at.z - from.z).magnitude();
    EXPECT_GT(away, 4.0f);
    EXPECT_LT(away, 20.0f);
    EXPECT_NEAR(at.z, -36.0f, 4.0f) << "on the road at z = -36";
    EXPECT_GT(at.x, from.x) << "ahead of the player";

    game->CurrentCar = car;
    game->GetInVehicle();
    session.RunRealSeconds(0.5);
    auto& controller = *car->GetComponent<CarController>();
    controller.externalController = true;
    controller.SetInputs(0.6f, 0.0f, 0.0f, false);
    session.RunGameSeconds(2.0);
    EXPECT_GT(controller.speed(), 10.0f);
}

// The Cars panel lists the phone cars; choosing one brings it to the player and closes it.
TEST_F(DrivableCarsTest, ChoosingACarInTheCarsPanelBringsThatCar) {
    LoadFreePlay();
    EXPECT_EQ(session.Tap("HUD/CarPanelButton"), "");
    session.RunRealSeconds(1.2);
    ASSERT_TRUE(Object("HUD/CarPanel").activeSelf());
    EXPECT_EQ(session.Tap("HUD/CarPanel/Window/Car2"), "");
    session.RunRealSeconds(1.2);
    ASSERT_NE(game->DefaultRewardedCar, nullptr);
    EXPECT_EQ(game->DefaultRewardedCar->name(), "PhoneCar2(Clone)");
    EXPECT_FALSE(Object("HUD/CarPanel").activeSelf());
    EXPECT_EQ(PrefsManager::GetMobileCar(), 2);
}

TEST_F(DrivableCarsTest, HudCarHandlersReachTheCarInUse) {
    LoadFreePlay();
    GameObject& car = Object("PlayerCars/PupRunner");
    game->CurrentCar = &car;
    game->GetInVehicle();
    session.RunRealSeconds(0.5);
    auto& buttons = *Object("HUD").GetComponent<HudVehicleButtons>();
    auto& controller = *car.GetComponent<CarController>();

    const bool lights = controller.lightsOn;
    buttons.ToggleLights();
    EXPECT_NE(controller.lightsOn, lights);

    auto* horn = car.GetComponentInChildren<hornbtn>(true);
    ASSERT_NE(horn, nullptr);
    buttons.HornDown();
    EXPECT_TRUE(horn->horn->isPlaying());
    buttons.HornUp();
    EXPECT_FALSE(horn->horn->isPlaying());
    buttons.Horn();
    EXPECT_TRUE(horn->horn->isPlaying());
    session.RunGameSeconds(0.5);
    EXPECT_FALSE(horn->horn->isPlaying());

    const bool running = controller.engineRunning;
    buttons.ToggleEngine();
    EXPECT_NE(controller.engineRunning, running);
    buttons.ToggleEngine();

    const float height = car.transform().position().y;
    buttons.ResetCar();
    EXPECT_NEAR(car.transform().position().y, height + 3.0f, 0.2f);

    // Two ramps, then the refill button: its click brings two again.
    auto& level = *ZVK_LevelManager::instace;
    buttons.DropRamp();
    buttons.DropRamp();
    GameObject& refill = Object("HUD/controls/Ramp/AdButtonForranmp");
    ASSERT_TRUE(refill.activeSelf());
    EXPECT_EQ(session.Tap("HUD/controls/Ramp/AdButtonForranmp"), "");
    session.RunRealSeconds(1.1);
    EXPECT_EQ(level.CurrentramnpValue, 2);
    EXPECT_FALSE(refill.activeSelf());
}

// A traffic car taken over shows its player body while driven and its traffic body again
// once it is handed back to the traffic; its driver goes with the traffic body, so the seat
// is empty while the player drives.
TEST_F(DrivableCarsTest, ATakenTrafficCarSwapsToItsPlayerBodyAndBack) {
    LoadFreePlay();
    ASSERT_TRUE(session.RunGameSeconds(4.0).empty());
    TrafficCar* traffic = nullptr;
    for (TrafficCar* car : Object("Traffic/CarSpawner").GetComponent<TrafficSpawner>()->Cars())
        if (car->driving()) traffic = car;
    ASSERT_NE(traffic, nullptr);
    GameObject& car = traffic->gameObject();
    GameObject* body = car.FindChild("Body");
    GameObject* playerBody = car.FindChild("PlayerBody");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(playerBody, nullptr);
    GameObject* driver = body->FindChild("Driver");
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->activeInHierarchy());
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(playerBody->activeSelf());

    game->CurrentCar = &car;
    game->GetInVehicle();
    session.RunRealSeconds(0.5);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_FALSE(driver->activeInHierarchy());
    EXPECT_TRUE(playerBody->activeSelf());
    game->GetOutVehicle();
    session.RunRealSeconds(1.2);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_FALSE(playerBody->activeSelf());
}

}  // namespace
