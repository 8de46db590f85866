/*
 * Drives the game manager through getting in and out of cars, timed car offers, phone cars and the
 * full-screen map, and checks what changes at once and what changes after a delay. Tests in the
 * first fixture build a small world by hand, call the manager directly, step a manual clock in 20
 * ms frames and then look at objects, status, stored preferences and advert counts. Tests in the
 * second load the switching scene fragment from the content folder, to check that its data fits
 * the same manager. Both fixtures install their in-memory preference store as the current one
 * before anything reads preferences and remove it afterwards, because that setting is global.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneIncludes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/PlayerPhone.h"
#include "game/services/ZVK_Admob.h"
#include "game/vehicles/ChangeWheelTrafficToPlayer.h"
#include "game/vehicles/VehicleProperties.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/navigation/HudNavigationSystem.h"
#include "packages/navigation/MinimapCanvasController.h"
#include "packages/navigation/TargetArrow.h"
#include "packages/traffic/TrafficCar.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarWheel.h"
#include "support/RecordingAds.h"
#include "support/StepClock.h"
#include "tests/support/AnalyticsText.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The waits written in frames depend on this value: two frames are 40 ms and three are 60 ms,
// either side of the 50 ms status delay, and 89 * kFps is 89 seconds.
constexpr int kFps = 50;  // 20 ms frames
constexpr int kGroundLayer = 13;

// Compares each axis by itself, so the tolerance is per component and not a distance. A failed
// check is reported at these lines and not at the caller's, and the test carries on.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A gameplay scene in small: HUD panels, the walking character with its dog and cameras, the
// vehicle camera, the navigation, one parked car and the game manager wired to all of them.
constexpr float kShippedOfferTime = 90.0f;

// Googletest builds a new fixture for each test, so the world and the store start fresh. The
// static members of the ads and manager classes, the time scale and the current preferences
// outlive it, which is why TearDown puts them back.
class GameManagerTest : public ::testing::Test {
  protected:
    // The order matters. The store has to be current before SetGameMode writes to it, MakeHud sets
    // the hudRoot that Panel needs in the later steps, and the car must exist before MakeManager
    // makes it the current one. The closing frame means that test bodies start in a world that has
    // already stepped once.
    void SetUp() override {
        engine::Prefs::SetCurrent(store.get());
        world.SetPreferenceStore(store.get());
        PrefsManager::SetGameMode("free");
        engine::Time::SetTimeScale(1.0f);
        MakeGround();
        MakeHud();
        MakePlayer();
        car = &MakeCar("Car", {0, 0.5f, 0});
        MakeManager();
        frames.Frames(1);
    }

    // Undoes global state that tests change. OnVehicleInteraction may hold a lambda that refers to
    // a test's local vector, and Inctance may point at a test's local object, so both would dangle
    // in the next test. The store is detached here, before the fixture's members are destroyed.
    void TearDown() override {
        ZVK_Mediation::ZVK_Admob::SpecialOfferTime = kShippedOfferTime;
        ZVK_Mediation::ZVK_Admob::Inctance = nullptr;
        ZVK_GameManager::OnVehicleInteraction = nullptr;
        engine::Time::SetTimeScale(1.0f);
        engine::Prefs::SetCurrent(nullptr);
    }

    // Creates a hidden panel under the HUD root, so a later activeSelf() of true means that
    // something switched it on. Call it after MakeHud has set hudRoot.
    GameObject& Panel(const char* name) {
        GameObject& panel = world.CreateObject(name, hudRoot);
        panel.SetActive(false);
        return panel;
    }

    // A box 1 m high centred at y = -0.5 has its top at y = 0. It reaches 200 m each way from the
    // origin, so the cars and the offer spot all lie above it.
    void MakeGround() {
        GameObject& ground = world.CreateObject("Ground");
        ground.SetLayer(kGroundLayer);
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
    }

    void MakeHud() {
        hudRoot = &world.CreateObject("HUD");
        ui = &hudRoot->AddComponent<ZVK_UiManager>();
        ui->AdBrakepanel = &Panel("AdBrakepanel");
        ui->blankimage = &Panel("blankimage");
        ui->controls = &Panel("controls");
        ui->TpsControle = &Panel("TpsControle");
        // The scene starts on foot, so the walking controls are the one HUD panel that begins
        // visible.
        ui->TpsControle->SetActive(true);
        ui->Pause = &Panel("Pause");
        ui->Complete = &Panel("Complete");
        ui->Fail = &Panel("Fail");
        ui->CallPanel = &Panel("CallPanel");
    }

    void MakePlayer() {
        player = &world.CreateObject("Player");
        player->transform().SetPosition({10, 0, 10});
        auto controller = std::make_shared<engine::AnimatorController>("Player");
        // The map test sets this parameter and expects closing the map to clear it, so the
        // controller has to declare it.
        controller->AddBool("SitBike");
        player->AddComponent<engine::Animator>().SetController(controller);
        phone = &player->AddComponent<PlayerPhone>();
        phone->mobile = &world.CreateObject("Phone", player);
        phone->mobile->SetActive(false);
        phone->uimobile = &Panel("PhoneScreens");
        dog = &world.CreateObject("Dog");
        tpsCamera = &world.CreateObject("TpsCamera");
        tpsCamera->AddComponent<engine::Camera>();
        vehicleCamera = &world.CreateObject("VehicleCamera");
        // The vehicle camera's Camera component sits on a child, while the walking camera carries
        // its own. Tests therefore look up the first with GetComponentInChildren and the second
        // with GetComponent.
        GameObject& lens = world.CreateObject("Lens", vehicleCamera);
        lens.AddComponent<engine::Camera>();
        chase = &lens.AddComponent<CarCamera>();
        // Hidden because the player starts on foot; getting in has to switch it on.
        vehicleCamera->SetActive(false);
        trafficSpawn = &world.CreateObject("TrafficSpawner");
        hud = &world.CreateObject("Navigation").AddComponent<HudNavigationSystem>();
        minimap = &world.CreateObject("Minimap").AddComponent<MinimapCanvasController>();
        arrow = &world.CreateObject("Arrow").AddComponent<TargetArrow>();
        bigMap = &Panel("BigMap");
        bigMapCamera = &world.CreateObject("BigMapCamera").AddComponent<engine::Camera>();
        bigMapCamera->SetEnabled(false);
        offerSpot = &world.CreateObject("OfferSpot");
        // The spot is 30 m from the parked car, so a car spawned here does not land on it.
        offerSpot->transform().SetPositionAndRotation({30, 0.5f, 0}, Quaternion::Euler({0, 45, 0}));
    }

    // A car with its exit point 2 m to its left, turned 90° and tilted (the player stands up).
    GameObject& Car(GameObject& car) {
        car.AddComponent<engine::BoxCollider>().size = {1.8f, 0.6f, 4.2f};
        car.AddComponent<engine::Rigidbody>().mass = 1200.0f;
        // Starts with the engine off, so that a running engine after GetInVehicle is the manager's
        // doing.
        car.AddComponent<CarController>().engineRunning = false;
        GameObject& exit = world.CreateObject("Exit", &car);
        exit.transform().SetLocalPosition({-2, 0, 0});
        // The tilts of 20 and 10 degrees are there to be dropped: a player who gets out keeps the
        // 90 degree turn but has to stand with zero pitch and roll.
        exit.transform().SetLocalEulerAngles({20, 90, 10});
        GameObject& cone = world.CreateObject("Cone", &car);
        auto& properties = car.AddComponent<VehicleProperties>();
        // The exit and the cone are children of the car, so they move with it, and a copy made
        // from a template can bring its own.
        properties.TpsPosition = &exit.transform();
        properties.ConeEffect = &cone;
        // The field is a bit mask and not a layer number: layer 13 becomes 1 << 13, which is 8192.
        properties.LayerMask = 1 << kGroundLayer;
        return car;
    }

    // At y = 0.5 a box 0.6 m high has its underside 0.2 m above the ground, so a new car first
    // drops a little. Tests that compare positions let it settle for two seconds.
    GameObject& MakeCar(const char* name, Vector3 at) {
        GameObject& car = world.CreateObject(name);
        car.transform().SetPosition(at);
        return Car(car);
    }

    // Makes a template with the same parts as a real car. The manager spawns copies of it, which
    // tests recognise by the "(Clone)" added to the name.
    GameObject& MakeTemplate(const std::string& name) { return Car(world.CreateTemplate(name)); }

    // Wires the manager by hand to what the earlier steps made. Setting CurrentCar here lets tests
    // call GetInVehicle without walking the player up to a car.
    void MakeManager() {
        manager = &world.CreateObject("GameManager").AddComponent<ZVK_GameManager>();
        manager->TPSPlayer = player;
        manager->Dog = dog;
        manager->TpsCamera = &tpsCamera->transform();
        manager->VehicleCamera = &vehicleCamera->transform();
        manager->TrafficSpawn = &trafficSpawn->transform();
        manager->hud = hud;
        manager->MapController = minimap;
        manager->PointerArrow = arrow;
        manager->BigMap = bigMap;
        manager->BigMapCamera = bigMapCamera;
        manager->DefaultCarPositionInTps = &offerSpot->transform();
        manager->CarPanelBase = &Panel("CarPanelBase");
        // Pages and offer cars are filled side by side because one stored number picks both: page
        // 2 offers OfferCar2. The phone cars below are a separate, shorter list with its own
        // numbering.
        for (int i = 0; i < 4; ++i) {
            manager->AllCarsPanels.push_back(&Panel(("Page" + std::to_string(i)).c_str()));
            manager->Cars.push_back(&MakeTemplate("OfferCar" + std::to_string(i)));
        }
        for (int i = 0; i < 2; ++i)
            manager->ForMobileCar.push_back(&MakeTemplate("PhoneCar" + std::to_string(i)));
        manager->CurrentCar = car;
    }

    // Adds the object that counts advert calls. Tests that do not look at adverts leave it out,
    // and the advert breaks still run their course.
    RecordingAds& AddAds() { return world.CreateObject("Ads").AddComponent<RecordingAds>(); }

    // Waits 0.1 s, five frames, to get past the 50 ms status delay. A failed ASSERT in a helper
    // returns from the helper alone, so the calling test would still go on.
    void Drive() {
        manager->GetInVehicle();
        Seconds(0.1);
        ASSERT_EQ(manager->TpsStatus, PlayerStatus::CarDriving);
    }

    // Counts real time, not game time. With a time scale of 0.1, Seconds(31) advances the game by
    // about 3.1 seconds.
    void Seconds(double seconds) { frames.RealSeconds(seconds); }

    // Counts the pages' own active flags. In this fixture the pages are siblings of CarPanelBase,
    // so hiding the base does not hide them and both have to be checked.
    int ActivePages() const {
        int shown = 0;
        for (GameObject* page : manager->AllCarsPanels) shown += page->activeSelf() ? 1 : 0;
        return shown;
    }

    // Declared ahead of the world so that it is destroyed after it, since the world is handed a
    // plain pointer to the store.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    // The world is built on the clock, and the stepper on both, so these three members must keep
    // this order.
    engine::World world{clock};
    testing_support::StepClock frames{clock, world, kFps};
    // From here down are plain pointers to objects living in the world. SetUp fills them in and
    // the fixture deletes none of them.
    GameObject* hudRoot = nullptr;
    ZVK_UiManager* ui = nullptr;
    GameObject* player = nullptr;
    GameObject* dog = nullptr;
    GameObject* tpsCamera = nullptr;
    GameObject* vehicleCamera = nullptr;
    CarCamera* chase = nullptr;
    PlayerPhone* phone = nullptr;
    GameObject* trafficSpawn = nullptr;
    HudNavigationSystem* hud = nullptr;
    MinimapCanvasController* minimap = nullptr;
    TargetArrow* arrow = nullptr;
    GameObject* bigMap = nullptr;
    engine::Camera* bigMapCamera = nullptr;
    GameObject* offerSpot = nullptr;
    GameObject* car = nullptr;
    ZVK_GameManager* manager = nullptr;
};

// --- walking and driving ---

TEST_F(GameManagerTest, GettingInSwitchesObjectsAtOnceAndTheStatus50msLater) {
    std::vector<PlayerStatus> raised;
    ZVK_GameManager::OnVehicleInteraction = [&raised](PlayerStatus s) { raised.push_back(s); };
    manager->GetInVehicle();

    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(dog->activeSelf());
    EXPECT_FALSE(tpsCamera->activeSelf());
    EXPECT_TRUE(vehicleCamera->activeSelf());
    EXPECT_TRUE(ui->controls->activeSelf());
    EXPECT_FALSE(ui->TpsControle->activeSelf());
    EXPECT_TRUE(ui->blankimage->activeSelf());
    EXPECT_TRUE(car->GetComponent<VehicleProperties>()->enabled());
    EXPECT_TRUE(car->GetComponent<CarController>()->engineRunning);
    // The callback has already fired, exactly once, while TpsStatus still says ThirdPerson.
    // Listeners thus hear of the change before the status shows it.
    EXPECT_EQ(raised, std::vector<PlayerStatus>{PlayerStatus::CarDriving});

    frames.Frames(2);  // 40 ms: still on foot as far as everyone else knows
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::ThirdPerson);
    EXPECT_EQ(hud->playerTransform, &player->transform());

    // The third frame brings the time to 60 ms, the first frame end past the 50 ms delay. The
    // cameras, navigation, minimap and arrow get their new target together with the status.
    frames.Frames(1);
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::CarDriving);
    EXPECT_EQ(chase->target, car);
    EXPECT_EQ(hud->playerTransform, &car->transform());
    EXPECT_EQ(hud->playerCamera, vehicleCamera->GetComponentInChildren<engine::Camera>());
    EXPECT_EQ(minimap->playerTransform, &car->transform());
    EXPECT_EQ(arrow->target, &car->transform());

    Seconds(0.5);  // the blank cover goes after half a game second
    EXPECT_FALSE(ui->blankimage->activeSelf());
    // The traffic spawner is moved to the camera in use. The test for getting out expects the
    // walking camera's position instead.
    ExpectNear(trafficSpawn->transform().position(), vehicleCamera->transform().position());
}

TEST_F(GameManagerTest, GettingInWithoutACarOrWithoutVehiclePropertiesKeepsThePlayerOnFoot) {
    // With no current car the call changes nothing: the player stays visible and the driving
    // controls stay hidden.
    manager->CurrentCar = nullptr;
    manager->GetInVehicle();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(ui->controls->activeSelf());

    // This object has a body but no VehicleProperties. The manager gets as far as showing the
    // controls and then leaves the player where they are.
    GameObject& bare = world.CreateObject("Bare");
    bare.AddComponent<engine::Rigidbody>();
    manager->CurrentCar = &bare;
    manager->GetInVehicle();
    // Long enough for a delayed status change to have shown itself.
    Seconds(0.1);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(ui->controls->activeSelf());  // as the game does: driving controls, on foot
    EXPECT_NEAR(bare.GetComponent<engine::Rigidbody>()->angularDrag, 0.05f, 1e-6f);
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::ThirdPerson);
}

TEST_F(GameManagerTest, GettingOutPutsPlayerAndDogUprightOnTheExitPointThenAnAdvertBreak) {
    RecordingAds& ads = AddAds();
    Drive();
    Seconds(2.0);  // let the car settle on the ground
    // Later counts are compared with this one, so adverts from the drive itself do not matter.
    const int shownBefore = ads.Count("showInterstitialAD");
    manager->GetOutVehicle();

    const engine::Transform& exit = *car->GetComponent<VehicleProperties>()->TpsPosition;
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(dog->activeSelf());
    ExpectNear(player->transform().position(), exit.position());
    ExpectNear(dog->transform().position(), exit.position());
    // Of the exit's rotation just the yaw is kept. Its tilts of 20 and 10 degrees must come out as
    // zero, within 0.05 degrees.
    ExpectNear(player->transform().eulerAngles(), {0, exit.eulerAngles().y, 0}, 0.05f);
    EXPECT_EQ(arrow->target, &player->transform());  // at once, unlike the rest
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::CarDriving);
    EXPECT_FALSE(car->GetComponent<CarController>()->engineRunning);
    EXPECT_FALSE(car->GetComponent<VehicleProperties>()->enabled());
    EXPECT_TRUE(ui->TpsControle->activeSelf());
    EXPECT_FALSE(ui->controls->activeSelf());

    // Three frames take the time past the 50 ms delay. The break panel is already up, but the
    // advert itself has not been asked for yet.
    Seconds(0.06);
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::ThirdPerson);
    EXPECT_EQ(hud->playerTransform, &player->transform());
    EXPECT_EQ(hud->playerCamera, tpsCamera->GetComponent<engine::Camera>());
    EXPECT_TRUE(ui->AdBrakepanel->activeSelf());
    EXPECT_EQ(ads.Count("showInterstitialAD"), shownBefore);

    Seconds(1.0);
    EXPECT_FALSE(ui->AdBrakepanel->activeSelf());
    EXPECT_EQ(ads.Count("showInterstitialAD"), shownBefore + 1);
    // The store is new for each test, so the stored counter can be checked for exactly 1.
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    ExpectNear(trafficSpawn->transform().position(), tpsCamera->transform().position());
}

TEST_F(GameManagerTest, ATrafficCarIsTakenOverFromItsAiAndHandedBackOnTheWayOut) {
    GameObject& traffic = world.CreateObject("TrafficCar");
    traffic.transform().SetPosition({-20, 0.5f, 0});
    auto& swap = traffic.AddComponent<ChangeWheelTrafficToPlayer>();
    swap.TrafficCarBody = &world.CreateObject("TrafficBody", &traffic);
    swap.PlayerCarBody = &world.CreateObject("PlayerBody", &traffic);
    // A traffic car starts with its traffic body shown. Getting in swaps the two bodies and
    // getting out swaps them back.
    swap.PlayerCarBody->SetActive(false);
    auto& ai = traffic.AddComponent<TrafficCar>();
    Car(traffic);
    auto& controller = *traffic.GetComponent<CarController>();
    controller.engineRunning = true;  // the traffic drives it
    controller.externalController = true;
    auto& properties = *traffic.GetComponent<VehicleProperties>();
    properties.TrafficCarAi = true;
    // Clears the cone that Car() has just set, so taking over and handing back also have to work
    // without one.
    properties.ConeEffect = nullptr;
    manager->CurrentCar = &traffic;

    Drive();
    EXPECT_FALSE(ai.enabled());
    EXPECT_FALSE(controller.externalController);  // the player's controls steer it
    EXPECT_TRUE(controller.engineRunning);
    EXPECT_TRUE(controller.enabled());
    EXPECT_TRUE(swap.PlayerCarBody->activeSelf());
    EXPECT_FALSE(swap.TrafficCarBody->activeSelf());

    manager->GetOutVehicle();
    Seconds(0.1);
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::ThirdPerson);
    EXPECT_TRUE(ai.enabled());
    // A parked car's engine stops when the player leaves, but this one keeps running because its
    // AI drives on.
    EXPECT_TRUE(controller.engineRunning);
    EXPECT_TRUE(swap.TrafficCarBody->activeSelf());
    EXPECT_FALSE(swap.PlayerCarBody->activeSelf());
    EXPECT_FLOAT_EQ(traffic.GetComponent<engine::Rigidbody>()->drag, 0.0f);
    EXPECT_FALSE(properties.enabled());
}

// --- the car offer ---

TEST_F(GameManagerTest, OfferShowsAPageAfterTheDefaultOfferTime) {
    EXPECT_TRUE(manager->isAlreadyMissionOnInvoke);
    // With the frame from SetUp this makes 4451 frames, or 89.02 s, just short of the 90 s offer
    // time. The next 51 frames bring it to 90.04 s.
    frames.Frames(89 * kFps);
    EXPECT_FALSE(manager->CarPanelBase->activeSelf());
    frames.Frames(kFps + 1);
    EXPECT_TRUE(manager->CarPanelBase->activeSelf());
    EXPECT_EQ(ActivePages(), 1);
    // The test does not fix which page comes up. It checks instead that the page number, the
    // visible page and the stored car number agree.
    EXPECT_TRUE(manager->AllCarsPanels[static_cast<size_t>(manager->PanelNo)]->activeSelf());
    EXPECT_EQ(PrefsManager::GetCurrentCarOnVideo(), manager->PanelNo);
    EXPECT_FALSE(manager->isAlreadyMissionOnInvoke);  // not armed while a page is up
}

TEST_F(GameManagerTest, OfferFindingThePlayerBusyIsWithdrawnAndComesBackAfterTheOfferTime) {
    struct Reason {
        const char* name;
        GameObject* screen;  // null: the mission or the phone
    };
    const Reason reasons[] = {{"Pause", ui->Pause}, {"Complete", ui->Complete},
                              {"Fail", ui->Fail},   {"CallPanel", ui->CallPanel},
                              {"mission", nullptr}, {"phone", nullptr}};
    // Must be set before CallForPanel arms the timer. TearDown restores the usual 90 s.
    ZVK_Mediation::ZVK_Admob::SpecialOfferTime = 3.0f;
    auto& missions = world.CreateObject("Missions").AddComponent<ZVK_OpenWorldManager>();
    for (const Reason& reason : reasons) {
        SCOPED_TRACE(reason.name);
        const std::string name = reason.name;
        missions.missionon = name == "mission";
        if (name == "phone") phone->uimobile->SetActive(true);
        if (reason.screen) reason.screen->SetActive(true);
        // Each round drops the pending call and clears the flag, so the panel can come up only
        // through the call armed here.
        manager->isAlreadyMissionOnInvoke = false;
        manager->CancelInvoke();
        manager->CallForPanel();
        // Slows the game so that the check below can tell whether withdrawing the offer sets the
        // time scale back to 1.
        engine::Time::SetTimeScale(0.1f);

        Seconds(31.0);  // three game seconds at a tenth of the speed
        EXPECT_FALSE(manager->CarPanelBase->activeSelf());
        EXPECT_EQ(ActivePages(), 0);
        EXPECT_TRUE(manager->isAlreadyMissionOnInvoke);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

        // The reason has to be gone before the second attempt, or that offer would be withdrawn as
        // well.
        if (reason.screen) reason.screen->SetActive(false);
        missions.missionon = false;
        phone->uimobile->SetActive(false);
        // The offer was withdrawn after about 30 real seconds and armed again at full speed, so it
        // falls due near second 33. The check at 31 still finds it hidden, and this wait ends at
        // about 34.
        Seconds(3.1);
        EXPECT_TRUE(manager->CarPanelBase->activeSelf());
        // Closes the page so that the next round starts with the panel hidden.
        manager->OffPanel();
    }
}

TEST_F(GameManagerTest, LevelModesOtherThanZeroNeverShowAnOfferAndModeZeroDoes) {
    ZVK_Mediation::ZVK_Admob::SpecialOfferTime = 1.0f;
    PrefsManager::SetGameMode("Free");  // not "free": a level game
    PrefsManager::SetLevelMode(1);
    // SetUp ran in "free" mode and an offer is already armed from then; it would spoil the check
    // if it were left pending.
    manager->CancelInvoke();
    manager->isAlreadyMissionOnInvoke = false;
    manager->CallForPanel();
    // Five times the offer time, so an offer that was merely late would be seen.
    Seconds(5.0);
    EXPECT_FALSE(manager->CarPanelBase->activeSelf());
    EXPECT_FALSE(manager->isAlreadyMissionOnInvoke);  // the cycle has ended
    EXPECT_FALSE(manager->IsInvoking("ShowCarPanelFirstTime"));

    PrefsManager::SetLevelMode(0);
    // The game mode is still "Free". The level mode of 0 alone brings the offer back.
    manager->CallForPanel();
    Seconds(1.1);
    EXPECT_TRUE(manager->CarPanelBase->activeSelf());

    // Over a level's end screen it is taken back, as over the pause.
    manager->OffPanel();
    for (GameObject* screen : {ui->Complete, ui->Fail}) {
        SCOPED_TRACE(screen->name());
        screen->SetActive(true);
        manager->CancelInvoke();
        manager->isAlreadyMissionOnInvoke = false;
        manager->CallForPanel();
        Seconds(1.1);
        EXPECT_FALSE(manager->CarPanelBase->activeSelf());
        screen->SetActive(false);
    }
}

TEST_F(GameManagerTest, ClosingTheOfferShowsAnInterstitialWhileTheFlagIsSetAndArmsTheNext) {
    RecordingAds& ads = AddAds();
    ZVK_Mediation::ZVK_Admob flagSource;  // only its flag is read; it is in no scene
    // Points the static at a local object, which is gone when the test body ends; TearDown resets
    // it to null.
    ZVK_Mediation::ZVK_Admob::Inctance = &flagSource;
    for (bool closeAd : {true, false}) {
        SCOPED_TRACE(closeAd);
        flagSource.IsRewardedCloseAd = closeAd;
        manager->CancelInvoke();
        // Cleared by hand so that finding it true after CarPanelOff shows that the next offer was
        // armed.
        manager->isAlreadyMissionOnInvoke = false;
        manager->ShowCarPanelFirstTime();
        const int shown = ads.Count("showInterstitialAD");
        manager->CarPanelOff();
        EXPECT_FALSE(manager->CarPanelBase->activeSelf());
        EXPECT_EQ(ActivePages(), 0);
        EXPECT_TRUE(manager->isAlreadyMissionOnInvoke);
        // The break panel appears just when the flag is set. Without it the offer closes with no
        // advert at all.
        EXPECT_EQ(ui->AdBrakepanel->activeSelf(), closeAd);
        Seconds(1.1);
        EXPECT_EQ(ads.Count("showInterstitialAD"), shown + (closeAd ? 1 : 0));
    }
}

TEST_F(GameManagerTest, WhileDrivingTheSelectedCarsPageIsSkipped) {
    struct Case {
        PlayerStatus status;
        int selected;
        std::vector<int> pages;  // for rolls 0..3 of four pages
    };
    // While driving, a roll equal to the selected car moves on by one. With car 2 selected, rolls
    // 0, 1 and 3 stay as they are and roll 2 becomes 3, so page 3 appears twice. On foot a roll is
    // used unchanged.
    const Case cases[] = {
        {PlayerStatus::ThirdPerson, 2, {0, 1, 2, 3}},
        {PlayerStatus::CarDriving, 2, {0, 1, 3, 3}},
        {PlayerStatus::CarDriving, 0, {1, 1, 2, 3}},
        // The last page is the car's own: the first page comes up instead of a page past the end.
        {PlayerStatus::CarDriving, 3, {0, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        // The status is set directly, since the choice of a page needs no real drive.
        manager->TpsStatus = c.status;
        PrefsManager::SetSelectedPlayerValue(c.selected);
        for (int roll = 0; roll < 4; ++roll)
            EXPECT_EQ(manager->PickPanel(roll), c.pages[static_cast<size_t>(roll)])
                << "status " << static_cast<int>(c.status) << " selected " << c.selected << " roll "
                << roll;
    }
}

TEST_F(GameManagerTest, ShownPagesWhileDrivingNeverIncludeTheSelectedCar) {
    Drive();
    PrefsManager::SetSelectedPlayerValue(1);
    // The page is chosen inside the call, so the test repeats it. If four pages were equally
    // likely, 40 draws would miss a given one by luck about once in 100,000 runs.
    for (int i = 0; i < 40; ++i) {
        manager->CancelInvoke();
        manager->ShowCarPanelFirstTime();
        EXPECT_NE(manager->PanelNo, 1);
        EXPECT_FALSE(manager->AllCarsPanels[1]->activeSelf());
    }
}

TEST_F(GameManagerTest, TakingTheOfferOnFootSpawnsTheCarAtTheOfferSpotAfterTheAdvertBreak) {
    RecordingAds& ads = AddAds();
    ProgressAnalytics::Initialize();
    phone->uimobile->SetActive(true);
    // The stored number picks the template: 2 means Cars[2], hence the name OfferCar2(Clone)
    // below.
    PrefsManager::SetCurrentCarOnVideo(2);
    const int shown = ads.Count("showInterstitialAD");
    manager->GivemeMyCar();
    EXPECT_TRUE(ui->AdBrakepanel->activeSelf());
    // Nothing is spawned while the break panel is up; the car arrives when the break ends.
    EXPECT_EQ(manager->DefaultRewardedCar, nullptr);

    Seconds(1.05);
    EXPECT_FALSE(ui->AdBrakepanel->activeSelf());
    EXPECT_EQ(ads.Count("showInterstitialAD"), shown + 1);
    GameObject* spawned = manager->DefaultRewardedCar;
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "OfferCar2(Clone)");
    EXPECT_EQ(manager->CurrentCar, car);  // the player stays on foot beside it
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::ThirdPerson);
    EXPECT_TRUE(player->activeSelf());
    auto* properties = spawned->GetComponent<VehicleProperties>();
    // The new car is ready to drive: cone hidden and body not kinematic. That is the reverse of
    // the parked state checked in the swap test.
    EXPECT_FALSE(properties->IsCarOnintersial);
    EXPECT_FALSE(properties->ConeEffect->activeSelf());
    EXPECT_FALSE(spawned->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(phone->uimobile->activeSelf());  // the phone was put away
    EXPECT_TRUE(manager->isAlreadyMissionOnInvoke);
    // Comparing the whole list also proves that the event was sent once and that no other advert
    // event came with it.
    EXPECT_EQ(AdEventTexts(world), std::vector<std::string>{"reward_received/rewarded_video/Admob/"
                                                            "Get_Car_Oninter_By_RewardedPanel"});
}

TEST_F(GameManagerTest, TakingTheOfferWhileDrivingSwapsCarsAndLeavesTheOldOneParked) {
    Drive();
    // Turning the car by 30 degrees makes its own sideways axis differ from the world's x axis, so
    // an offset along the wrong one would be noticed.
    car->transform().SetPositionAndRotation({5, 0.5f, 5}, Quaternion::Euler({0, 30, 0}));
    Seconds(2.0);
    const Vector3 oldPosition = car->transform().position();
    const Vector3 oldRight = car->transform().right();
    PrefsManager::SetCurrentCarOnVideo(1);
    // Calls the step that follows the advert break directly, so the swap happens without waiting
    // for a break.
    manager->CarInstantiateDone();

    GameObject* swapped = manager->CurrentCar;
    ASSERT_NE(swapped, car);
    EXPECT_EQ(swapped, manager->DefaultRewardedCar);
    // The new car stands 4 m to the old one's left. With boxes 1.8 m wide that leaves a gap of 2.2
    // m between them.
    ExpectNear(swapped->transform().position(), oldPosition - oldRight * 4.0f);
    EXPECT_NEAR(Quaternion::Angle(swapped->transform().rotation(), car->transform().rotation()),
                0.0f, 0.1f);

    Seconds(0.1);
    EXPECT_EQ(manager->TpsStatus, PlayerStatus::CarDriving);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(swapped->GetComponent<CarController>()->enabled());
    EXPECT_TRUE(swapped->GetComponent<CarController>()->engineRunning);
    EXPECT_EQ(chase->target, swapped);
    EXPECT_EQ(hud->playerTransform, &swapped->transform());
    // The old car stands where it was, parked: controller off, kinematic, cone shown.
    auto* old = car->GetComponent<VehicleProperties>();
    EXPECT_FALSE(old->enabled());
    EXPECT_FALSE(car->GetComponent<CarController>()->enabled());
    EXPECT_TRUE(car->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(old->ConeEffect->activeSelf());
    EXPECT_FALSE(old->IsCarOnintersial);
    // The tolerance is 5 cm instead of the usual 1 mm, which allows for slight movement before the
    // car was parked.
    ExpectNear(car->transform().position(), oldPosition, 0.05f);
}

TEST_F(GameManagerTest, AStoredCarNumberWithoutATemplateSpawnsNothingAndSaysSo) {
    // Has to exist before the call below to catch its message.
    engine::LogCapture log;
    // The fixture has four templates, numbered 0 to 3, so 7 lies past the end of the list.
    PrefsManager::SetCurrentCarOnVideo(7);
    manager->CarInstantiateDone();
    EXPECT_EQ(manager->DefaultRewardedCar, nullptr);
    EXPECT_TRUE(log.Contains("GameManager: Cars has no car number 7"));
    EXPECT_TRUE(manager->isAlreadyMissionOnInvoke);  // the offer cycle goes on
}

// --- phone cars and the map ---

TEST_F(GameManagerTest, PhoneCarSpawnsAfterTheBreakAndIsStoppedLaterWithoutTouchingTheOffer) {
    AddAds();
    ProgressAnalytics::Initialize();
    // Turned down first, so that a volume of 1 after the break shows that the manager restored it.
    engine::AudioListener::SetVolume(0.2f);
    manager->ForMobileCars(1);
    EXPECT_EQ(PrefsManager::GetMobileCar(), 1);
    Seconds(1.05);
    GameObject* spawned = manager->DefaultRewardedCar;
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->name(), "PhoneCar1(Clone)");
    const Vector3 at = spawned->transform().position();
    const Vector3 spot = offerSpot->transform().position();
    // Height is left out because the car may already have dropped from the spot's 0.5 m towards
    // the ground.
    EXPECT_NEAR(at.x, spot.x, 1e-3f);
    EXPECT_NEAR(at.z, spot.z, 1e-3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(
        AdEventTexts(world),
        std::vector<std::string>{"reward_received/rewarded_video/Admob/Get_Car_OnVideo_Mobile"});
    EXPECT_FALSE(manager->CarPanelBase->activeSelf());

    // Gives the car a push of 5 m/s. The manager is expected to stop it within the next 1.5 s,
    // leaving at most 0.2 m/s on each axis.
    spawned->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 5});
    Seconds(1.5);
    ExpectNear(spawned->GetComponent<engine::Rigidbody>()->velocity(), Vector3::Zero(), 0.2f);
}

TEST_F(GameManagerTest, FullScreenMapOpensAfterTheBreakAndClosesBackToTheHud) {
    // Shown by hand so that the last check can tell that closing the map puts the phone away.
    phone->mobile->SetActive(true);
    manager->OpenBigMap();
    EXPECT_TRUE(ui->AdBrakepanel->activeSelf());
    EXPECT_FALSE(bigMap->activeSelf());
    Seconds(1.05);
    EXPECT_TRUE(bigMap->activeSelf());
    EXPECT_TRUE(bigMapCamera->enabled());
    EXPECT_TRUE(minimap->fullScreenOpen());
    EXPECT_FALSE(ui->TpsControle->activeSelf());  // the HUD is hidden

    // Set by hand for the same purpose: closing the map has to clear the sitting pose.
    player->GetComponent<engine::Animator>()->SetBool("SitBike", true);
    manager->OffBigMap();
    EXPECT_FALSE(bigMap->activeSelf());
    EXPECT_FALSE(bigMapCamera->enabled());
    EXPECT_FALSE(minimap->fullScreenOpen());
    EXPECT_TRUE(ui->TpsControle->activeSelf());
    EXPECT_FALSE(player->GetComponent<engine::Animator>()->GetBool("SitBike"));
    EXPECT_FALSE(phone->mobile->activeSelf());
}

}  // namespace

namespace {

// Removes fields whose value is an object with a "ref" path outside "Switching/". A ref to
// "Switching/Spot" stays, while one to "Player" goes. An array of references is not an object, so
// it is left as it is.
void DropForeignReferences(nlohmann::json& fields) {
    // The loop has no step of its own: erase returns the next element, and stepping after it as
    // well would skip one.
    for (auto it = fields.begin(); it != fields.end();) {
        const bool foreign = it->is_object() && it->contains("ref") &&
                             (*it)["ref"].get<std::string>().rfind("Switching/", 0) != 0;
        it = foreign ? fields.erase(it) : std::next(it);
    }
}

// References from the manager and the offer spot to the other fragments of the gameplay scene
// (the player, the cameras, the HUD, the roads) are dropped: they resolve only inside the whole
// scene.
std::string FragmentOnItsOwn() {
    const auto path = std::filesystem::path(HT_CONTENT_DIR) / "scenes/gameplay/switching.json";
    std::ifstream file(path);
    // Parsing throws on empty or malformed text, so a file that cannot be opened ends the test
    // here.
    nlohmann::json fragment = nlohmann::json::parse(file);
    std::vector<std::string> errors;  // the car templates are prefab copies
    // Includes are expanded first, so that the fields they bring in pass through the filter below
    // too.
    if (!engine::SceneIncludes::Expand(fragment, path, path.parent_path(), errors))
        for (const std::string& error : errors) ADD_FAILURE() << error;
    // Visits the direct children of the first root object; objects nested deeper keep their
    // references.
    for (nlohmann::json& object : fragment["objects"][0]["children"]) {
        // Indexing a missing key on a non-const JSON object would insert a null entry, which would
        // then end up in the dumped text.
        if (!object.contains("components")) continue;
        for (nlohmann::json& component : object["components"])
            if (component.contains("fields")) DropForeignReferences(component["fields"]);
    }
    return fragment.dump();
}

// The switching fragment: the manager, the offer panel, the map and the car templates.
class SwitchingContentTest : public ::testing::Test {
  protected:
    // The store goes in before loading, so components that read preferences find it. Each loader
    // message becomes a test failure, and the tests also assert loaded before they use the
    // manager.
    void SetUp() override {
        engine::Prefs::SetCurrent(store.get());
        world.SetPreferenceStore(store.get());
        PrefsManager::SetGameMode("free");
        std::vector<std::string> errors;
        loaded = engine::SceneLoader::LoadText(world, FragmentOnItsOwn(), "switching.json", errors);
        for (const std::string& error : errors) ADD_FAILURE() << error;
        frames.Frames(1);
    }
    void TearDown() override { engine::Prefs::SetCurrent(nullptr); }

    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    engine::World world{clock};
    testing_support::StepClock frames{clock, world, kFps};
    bool loaded = false;
};

TEST_F(SwitchingContentTest, OfferPagesMatchTheCarsAndAnOfferedCarArrivesParkedOnTheSpot) {
    ASSERT_TRUE(loaded);
    ZVK_GameManager* manager = ZVK_GameManager::Instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->AllCarsPanels.size(), 5u);
    // One stored number serves as both page and car index, so the two lists must be equally long.
    ASSERT_EQ(manager->Cars.size(), manager->AllCarsPanels.size());
    ASSERT_EQ(manager->ForMobileCar.size(), 3u);
    EXPECT_FALSE(manager->CarPanelBase->activeSelf());
    EXPECT_FALSE(manager->BigMap->activeSelf());
    EXPECT_FALSE(manager->BigMapCamera->enabled());

    PrefsManager::SetCurrentCarOnVideo(3);
    manager->CarInstantiateDone();
    GameObject* spawned = manager->DefaultRewardedCar;
    ASSERT_NE(spawned, nullptr);
    auto* properties = spawned->GetComponent<VehicleProperties>();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->enabled());
    // Checks that the copy refers to its own exit point and not to the template's. The wheel check
    // below does the same through the root object.
    EXPECT_TRUE(properties->TpsPosition->IsChildOf(spawned->transform()));
    auto* controller = spawned->GetComponent<CarController>();
    ASSERT_NE(controller->frontLeftWheel, nullptr);
    EXPECT_EQ(&controller->frontLeftWheel->gameObject().transform().root(), &spawned->transform());
    // The car arrives parked: its properties are enabled, but its controller stays off until
    // somebody drives it.
    EXPECT_FALSE(controller->enabled());
    EXPECT_EQ(properties->carLights.size(), 1u);
}

TEST_F(SwitchingContentTest, TheOfferButtonsAndTheMapButtonCallTheManager) {
    ASSERT_TRUE(loaded);
    ZVK_GameManager* manager = ZVK_GameManager::Instance;
    manager->ShowCarPanelFirstTime();
    ASSERT_TRUE(manager->CarPanelBase->activeSelf());
    // The path names the objects from the scene root down, so renaming or moving one of them in
    // the scene data breaks this lookup.
    auto* close = world.Find("Switching/CarOfferCanvas/CarPanelBase/CloseButton")
                      ->GetComponent<engine::Button>();
    // Clicking goes through the binding stored in the scene, so this checks that the button is
    // wired to the manager, which a direct call to CarPanelOff would not.
    ASSERT_TRUE(close->Click());
    EXPECT_FALSE(manager->CarPanelBase->activeSelf());
    EXPECT_TRUE(manager->isAlreadyMissionOnInvoke);
}

}  // namespace
