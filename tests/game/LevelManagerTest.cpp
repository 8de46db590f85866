/*
 * Builds a small scene as JSON text, loads it into a headless session and checks how the level
 * manager reacts to stored preferences, to calls by method name and to passing time. A second
 * fixture does the same with the shipped scene. Preferences have to be written before the scene
 * loads, because the car, the character and the level are placed while it starts up. Tests then
 * reach the running manager through its static instance and compare scene objects, HUD text and
 * stored coins or charges with expected values. Game time and real time are advanced separately,
 * since some waits follow one and some the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/ui/Text.h"
#include "game/cameras/PlayerCamera_New.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/player/DogController.h"
#include "game/player/UICanvasControllerInput.h"
#include "game/vehicles/VehicleProperties.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/camerarig/OrbitCameraRig.h"
#include "packages/character/CharacterMotor.h"
#include "packages/character/ThirdPersonInput.h"
#include "packages/vehicle/CarController.h"
#include "support/AnalyticsText.h"
#include "support/FreePlayScene.h"
#include "support/RecordingAds.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A small gameplay scene: five characters and their look-alikes, five cars, three levels,
// the HUD pieces the level manager touches, on a ground the characters stand on.
std::string Character(int n) {
    // The name also forms the CameraRoot reference path, so the object has to sit under
    // "Characters" in the scene for that reference to resolve.
    const std::string name = "C" + std::to_string(n);
    // Characters start inactive at z -30, three units apart, so C2 stands at x 6. Both kinds of
    // spawn point have a positive z, which lets a test tell a placed character from an untouched
    // one by the sign of z.
    return R"({"name": ")" + name + R"(", "active": false, "position": [)" + std::to_string(n * 3) +
           R"(, 0.1, -30],
        "components": [
          {"type": "CapsuleCollider"},
          {"type": "ThirdPersonInput"},
          {"type": "ThirdPersonController", "fields": {"CameraTarget": {"ref": "Characters/)" +
           name + R"(/CameraRoot"}}}],
        "children": [{"name": "CameraRoot", "position": [0, 1.4, 0]}]})";
}

// Each car starts inactive, kinematic, without gravity and with its engine off. A test that finds
// the body released or the engine running therefore knows that the level manager did it. Cars are
// six units apart at height 5, so Car2 begins at x 12.
std::string Car(int n) {
    return R"({"name": "Car)" + std::to_string(n) + R"(", "active": false, "position": [)" +
           std::to_string(n * 6) + R"(, 5, 40],
        "components": [
          {"type": "BoxCollider", "fields": {"size": [1.8, 0.6, 4.2]}},
          {"type": "Rigidbody", "fields": {"mass": 1200, "isKinematic": true,
                                           "useGravity": false}},
          {"type": "CarController", "enabled": false, "fields": {"engineRunning": false}},
          {"type": "VehicleProperties", "enabled": false, "fields": {
            "ConeEffect": {"ref": "Cars/Car)" +
           std::to_string(n) + R"(/Cone"}}}],
        "children": [{"name": "Cone"}]})";
}

// The walker's spot and the car's spot differ in position and in yaw (90 and 180 degrees), so
// mixing them up fails a test. Both objectives start inactive, which makes the activation of
// either one visible.
std::string Level(int n) {
    const std::string name = "Level" + std::to_string(n);
    // Levels lie 50 units apart along x: Level2 has its spots at x 100, clear of the free-play
    // spawn points at x 10 and -5.
    const std::string x = std::to_string(n * 50);
    return R"({"name": ")" + name + R"(", "active": false,
        "components": [{"type": "_LevelProperties_Old", "fields": {
          "TpsPosition": {"ref": "Levels/)" +
           name + R"(/TpsSpot"},
          "PlayerPosition": {"ref": "Levels/)" +
           name + R"(/CarSpot"},
          "LevelStatment": "statement )" +
           std::to_string(n) + R"(",
          "LevelObjective": [{"ref": "Levels/)" +
           name + R"(/Objective0"},
                             {"ref": "Levels/)" +
           name + R"(/Objective1"}]}}],
        "children": [
          {"name": "TpsSpot", "position": [)" +
           x + R"(, 0.1, 60], "rotation": [0, 90, 0]},
          {"name": "CarSpot", "position": [)" +
           x + R"(, 5, 70], "rotation": [0, 180, 0]},
          {"name": "Objective0", "active": false},
          {"name": "Objective1", "active": false}]})";
}

// Writes a JSON array of references by appending 0 to count - 1 to the prefix: "Cars/Car" with 2
// gives references to Cars/Car0 and Cars/Car1. A count of zero gives an empty array.
std::string List(const std::string& prefix, int count) {
    std::string out;
    for (int n = 0; n < count; ++n)
        out += std::string(n ? ", " : "") + R"({"ref": ")" + prefix + std::to_string(n) + R"("})";
    return "[" + out + "]";
}

// The object names and nesting here must match the reference paths written by the helpers above
// and the paths the tests look up. Renaming a parent such as "Cars" means changing all of them.
std::string Scene() {
    std::string characters, lookAlikes, cars, levels;
    for (int n = 0; n < 5; ++n) {
        characters += (n ? "," : "") + Character(n);
        // The std::string wrapper is needed here because both operands would otherwise be
        // character literals, which cannot be added. The neighbouring lines add the string
        // returned by a function.
        lookAlikes += std::string(n ? "," : "") + R"({"name": "L)" + std::to_string(n) + R"("})";
        cars += (n ? "," : "") + Car(n);
    }
    for (int n = 0; n < 3; ++n) levels += (n ? "," : "") + Level(n);
    // Car2 is listed in AllCars as well as in Players, so that a test can choose a car that is
    // also town traffic. The ramp text starts at 2, and the multiplaxer of 0.5 is the scroll speed
    // that the car effect test calculates with.
    return R"({"objects": [
      {"name": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "fields": {"size": [1000, 1, 1000]}}]},
      {"name": "Ads", "components": [{"type": "RecordingAds"}]},
      {"name": "Manager", "components": [{"type": "ZVK_LevelManager", "fields": {
        "Levels": )" +
           List("Levels/Level", 3) + R"(,
        "Players": )" +
           List("Cars/Car", 5) + R"(,
        "Chracters": )" +
           List("Characters/C", 5) + R"(,
        "All_Clonplayer": )" +
           List("LookAlikes/L", 5) + R"(,
        "freeLookCamera": {"ref": "Camera"},
        "Tpscamera": {"ref": "Camera"},
        "FreeMode": {"ref": "FreeMode"},
        "coinBar": {"ref": "CoinBar"},
        "zvkOpenWorldManager": {"ref": "Missions"},
        "Dog": {"ref": "Dog"},
        "AllMissionTrigger": {"ref": "MissionTriggers"},
        "AllCars": [{"ref": "TownCars/A"}, {"ref": "TownCars/B"}, {"ref": "Cars/Car2"}],
        "RampModel": {"ref": "RampModel"},
        "uiinput": {"ref": "Controls"},
        "CarEffectName": "Test/CarEffect",
        "multiplaxer": 0.5}}]},
      {"name": "Game", "components": [{"type": "ZVK_GameManager"}]},
      {"name": "Missions", "components": [{"type": "ZVK_OpenWorldManager", "fields": {
        "TpsPosition": {"ref": "FreeSpawn/Player"}, "carPostion": {"ref": "FreeSpawn/Car"}}}]},
      {"name": "UI", "components": [{"type": "ZVK_UiManager", "fields": {
        "AdBrakepanel": {"ref": "UI/AdBreak"},
        "AdButtonForranmp": {"ref": "UI/RampRefill"},
        "RanmpValuetext": {"ref": "UI/RampText"},
        "ObjectiveText": {"ref": "UI/Objective"},
        "EffectForcoin": {"ref": "UI/CoinEffect"}}}],
       "children": [
        {"name": "AdBreak", "active": false},
        {"name": "RampRefill", "active": false},
        {"name": "RampText", "components": [{"type": "Text", "fields": {"text": "2"}}]},
        {"name": "Objective", "components": [{"type": "Text"}]},
        {"name": "CoinEffect", "active": false}]},
      {"name": "Controls", "components": [{"type": "UICanvasControllerInput"}]},
      {"name": "Camera", "components": [{"type": "OrbitCameraRig"}]},
      {"name": "Dog", "position": [0, 0, -50]},
      {"name": "FreeMode", "active": false, "children": [
        {"name": "Coin", "tag": "Coin", "position": [100, 5, 100], "components": [
          {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1}}]}]},
      {"name": "MissionTriggers", "active": false},
      {"name": "CoinBar", "active": false, "children": [
        {"name": "Amount", "components": [{"type": "Text"}]}]},
      {"name": "FreeSpawn", "children": [
        {"name": "Player", "position": [10, 0.1, 20], "rotation": [0, 90, 0]},
        {"name": "Car", "position": [-5, 5, 20], "rotation": [0, 270, 0]}]},
      {"name": "TownCars", "children": [{"name": "A"}, {"name": "B"}]},
      {"name": "RampModel", "active": false},
      {"name": "Characters", "children": [)" +
           characters + R"(]},
      {"name": "LookAlikes", "children": [)" +
           lookAlikes + R"(]},
      {"name": "Cars", "children": [)" +
           cars + R"(]},
      {"name": "Levels", "children": [)" +
           levels + R"(]}
    ]})";
}

// The tolerance applies to each axis separately, not to the distance. When it is used for Euler
// angles nothing is wrapped, so 359.9 does not count as near 0.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The yaw is in degrees and is compared as it comes: a car turned to 270 is expected to read 270,
// not -90.
float Yaw(const GameObject& object) {
    return object.transform().eulerAngles().y;
}

// A test normally calls Choose, then Load, and only then the accessors, since those look into the
// loaded scene or dereference the manager's static instance.
class LevelManagerTest : public ::testing::Test {
  protected:
    // Call this before Load; the manager's placement depends on what is stored when the scene
    // starts.
    void Choose(const std::string& gameMode, int levelMode, int car = 0, int character = 0) {
        PrefsManager::SetGameMode(gameMode);
        PrefsManager::SetLevelMode(levelMode);
        PrefsManager::SetSelectedPlayerValue(car);
        PrefsManager::SetSelectedCharacter(character);
        // Marks the chosen character as owned. Without this the manager would fall back to another
        // character and the test would not get the one it asked for.
        PrefsManager::SetCharacter(character, 1);
    }

    // The ASSERT macros return from the function they stand in, so this helper has to return void,
    // and a failure in it does not by itself end the calling test.
    void Load() {
        ASSERT_TRUE(session.LoadSceneText(Scene(), "levelmanager-test.json"))
            << ::testing::PrintToString(session.loadErrors());
        // One frame lets the scene's start-up run, so that the placement can be checked straight
        // after Load.
        session.RunFrames(1);
        ASSERT_NE(ZVK_LevelManager::instace, nullptr);
    }

    // Loads and makes `car` the one being driven.
    void LoadDriving(const std::string& car = "Cars/Car0") {
        // With this mode and level mode 1 the manager places nothing, so the car stays wherever
        // the test puts it.
        Choose("challange", 1);
        Load();
        // Sets by hand the state that driving needs: an active car, that car as CurrentCar, and
        // the CarDriving status. The scene has to be loaded first because Instance is read here.
        Object(car).SetActive(true);
        ZVK_GameManager::Instance->CurrentCar = &Object(car);
        ZVK_GameManager::Instance->TpsStatus = PlayerStatus::CarDriving;
    }

    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    // The object at the path must carry a Text component, because the result of the lookup is
    // dereferenced without a check.
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    // Reads the object's own flag and ignores its parents, so a child of an inactive parent can
    // still count as active.
    bool Active(const std::string& path) { return Object(path).activeSelf(); }
    Vector3 Position(const std::string& path) { return Object(path).transform().position(); }
    ZVK_LevelManager& levels() { return *ZVK_LevelManager::instace; }
    OrbitCameraRig& rig() { return *Object("Camera").GetComponent<OrbitCameraRig>(); }
    RecordingAds& ads() { return *Object("Ads").GetComponent<RecordingAds>(); }
    // Goes through the session's lookup by object and method name instead of a direct C++ call. An
    // empty string is the success result, and anything else is printed by the failed assertion.
    void Call(const std::string& method) {
        ASSERT_EQ(session.Call("Manager", "ZVK_LevelManager." + method), "");
    }

    // The test framework builds a new fixture for each test, so every test starts with its own
    // session.
    app::HeadlessSession session;
};

TEST_F(LevelManagerTest, FreeModePutsChosenCarAndCharacterOnTheOpenWorldSpawnPoints) {
    Choose("free", 0, /*car=*/2, /*character=*/1);
    PrefsManager::SetCoinsValue(1234);
    // A slow time scale is left over on purpose, to show that starting the scene puts it back to
    // 1.
    engine::Time::SetTimeScale(0.1f);
    Load();

    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(levels().SelectedPlayer, &Object("Cars/Car2"));
    // Comparing with n == 2 checks both sides at once: the chosen car is on and the other four are
    // off.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Active("Cars/Car" + std::to_string(n)), n == 2) << n;
    ExpectNear(Position("Cars/Car2"), {-5, 5, 20});
    EXPECT_NEAR(Yaw(Object("Cars/Car2")), 270.0f, 0.1f);
    EXPECT_FALSE(Object("Cars/Car2").GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_TRUE(Object("Cars/Car2").GetComponent<CarController>()->engineRunning);

    EXPECT_EQ(levels().TpsPlayer, &Object("Characters/C1"));
    for (int n = 0; n < 5; ++n) EXPECT_EQ(Active("Characters/C" + std::to_string(n)), n == 1) << n;
    // The tolerance is wider than the default because the spawn point is 0.1 above the ground's
    // top at y 0, and the character may already have begun to settle.
    ExpectNear(Position("Characters/C1"), {10, 0.1f, 20}, 0.2f);
    EXPECT_NEAR(Yaw(Object("Characters/C1")), 90.0f, 1.0f);
    ExpectNear(Position("Dog"), {10, 0.1f, 20});
    EXPECT_EQ(rig().followTarget, &Object("Characters/C1").transform());
    EXPECT_EQ(rig().lookAtTarget, &Object("Characters/C1/CameraRoot").transform());

    EXPECT_TRUE(Active("FreeMode"));
    EXPECT_TRUE(Active("MissionTriggers"));
    EXPECT_TRUE(Active("CoinBar"));
    EXPECT_EQ(TextOf("CoinBar/Amount"), "1234");
    EXPECT_TRUE(Active("TownCars/A"));
    EXPECT_TRUE(Active("TownCars/B"));
    // The look-alike of the character being played is hidden, and the manager remembers it so that
    // a later swap can bring it back.
    EXPECT_FALSE(Active("LookAlikes/L1"));
    EXPECT_EQ(levels().PrevousPlayer, &Object("LookAlikes/L1"));
    EXPECT_EQ(levels().currentZvkLevelProperties, nullptr);

    // One second goes past the 0.5 s at which a level statement would be shown, so an empty text
    // proves that free play shows none.
    session.RunGameSeconds(1.0);
    EXPECT_EQ(TextOf("UI/Objective"), "");
}

TEST_F(LevelManagerTest, LevelModeZeroStartsTheStoredLevelAndShowsItsStatement) {
    Choose("challange", 0, /*car=*/2);
    PrefsManager::SetCurrentLevel(2);
    Load();

    EXPECT_EQ(levels().CurrentLevel, 2);
    ASSERT_NE(levels().currentZvkLevelProperties, nullptr);
    EXPECT_EQ(&levels().currentZvkLevelProperties->gameObject(), &Object("Levels/Level2"));
    EXPECT_TRUE(Active("Levels/Level2"));
    EXPECT_FALSE(Active("Levels/Level0"));
    // Level2's spots are at x 2 * 50 = 100, with the walker at z 60 and the car at z 70.
    ExpectNear(Position("Characters/C0"), {100, 0.1f, 60}, 0.2f);
    ExpectNear(Position("Dog"), {100, 0.1f, 60});
    ExpectNear(Position("Cars/Car2"), {100, 5, 70});
    EXPECT_NEAR(Yaw(Object("Cars/Car2")), 180.0f, 0.1f);
    // A started level switches off the cars in AllCars, which free play leaves on.
    EXPECT_FALSE(Active("TownCars/A"));
    EXPECT_FALSE(Active("TownCars/B"));
    EXPECT_TRUE(Active("Cars/Car2")) << "the chosen car is active though it is one of AllCars";
    EXPECT_FALSE(Active("FreeMode"));
    EXPECT_FALSE(Active("MissionTriggers"));
    EXPECT_FALSE(Active("CoinBar"));

    // The level's own start shows it at once; the level manager shows it again at 0.5 s.
    session.RunGameSeconds(0.1);
    EXPECT_EQ(TextOf("UI/Objective"), "statement 2");
}

TEST_F(LevelManagerTest, OnlyLowerCaseFreeIsFreePlay) {
    struct Case {
        const char* gameMode;
        int levelMode;
        bool freePlay;
        bool levelStarted;
    };
    // The columns are game mode, level mode, whether free play is expected and whether a level is
    // expected to start. The last row expects neither.
    const Case cases[] = {
        {"free", 0, true, false},  {"Free", 0, false, true},  // the stored default
        {"FREE", 0, false, true},  {"challange", 0, false, true},
        {"Free", 1, false, false},  // other level modes: no placement at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gameMode) + " / " + std::to_string(c.levelMode));
        // Each row gets its own session, and the preferences are written after it is created and
        // before its scene is loaded.
        app::HeadlessSession fresh;
        PrefsManager::SetGameMode(c.gameMode);
        PrefsManager::SetLevelMode(c.levelMode);
        ASSERT_TRUE(fresh.LoadSceneText(Scene(), "levelmanager-test.json"));
        fresh.RunGameSeconds(1.0);
        EXPECT_EQ(fresh.FindObject("FreeMode")->activeSelf(), c.freePlay);
        EXPECT_EQ(fresh.FindObject("Levels/Level0")->activeSelf(), c.levelStarted);
        const Vector3 walker = fresh.FindObject("Characters/C0")->transform().position();
        const bool placed = c.freePlay || c.levelStarted;
        // An unplaced character stays at z -30, while the free-play spawn is at z 20 and Level0's
        // spot at z 60, so the sign of z is enough to tell whether it was placed.
        EXPECT_EQ(walker.z > 0.0f, placed) << "z " << walker.z;
        const std::string objective =
            fresh.FindObject("UI/Objective")->GetComponent<engine::Text>()->text;
        EXPECT_EQ(objective, c.levelStarted ? "statement 0" : "");
    }
}

TEST_F(LevelManagerTest, AMissionStartMovesTheCarInUseAndTheWalkerToTheMissionsSpots) {
    Choose("free", 0, /*car=*/1);
    Load();
    GameObject& carSpot = Object("Levels/Level1/CarSpot");
    GameObject& walkSpot = Object("Levels/Level1/TpsSpot");
    auto* body = Object("Cars/Car1").GetComponent<engine::Rigidbody>();
    // The car is given some speed so that the zero velocity checked below shows that the move also
    // stops it.
    body->SetVelocity({3, 0, 0});

    // While walking, the car that moves is the chosen one, Car1. The walker, the dog and the
    // camera all go to the walking spot.
    levels().SetTransform(&walkSpot.transform(), &carSpot.transform());  // walking
    ExpectNear(Position("Cars/Car1"), carSpot.transform().position());
    EXPECT_NEAR(Yaw(Object("Cars/Car1")), 180.0f, 0.1f);
    ExpectNear(body->velocity(), Vector3::Zero());
    ExpectNear(Position("Characters/C0"), walkSpot.transform().position());
    ExpectNear(Position("Dog"), walkSpot.transform().position());
    ExpectNear(Position("Camera"), walkSpot.transform().position());

    GameObject& driven = Object("Cars/Car3");
    driven.SetActive(true);
    // While driving, CurrentCar is moved instead of the chosen car. Car3 is used because it
    // differs from the chosen Car1, which tells the two cases apart.
    ZVK_GameManager::Instance->CurrentCar = &driven;
    ZVK_GameManager::Instance->TpsStatus = PlayerStatus::CarDriving;
    GameObject& otherSpot = Object("Levels/Level2/CarSpot");
    levels().SetTransform(&walkSpot.transform(), &otherSpot.transform());
    ExpectNear(driven.transform().position(), otherSpot.transform().position());
    ExpectNear(Position("Cars/Car1"), carSpot.transform().position());  // the parked car stays
}

TEST_F(LevelManagerTest, AnUnownedCharacterFallsBackToTheHighestOwnedOne) {
    struct Case {
        int selected;
        std::vector<int> owned;
        int played;
    };
    // The first row has 3 chosen but only 1 and 4 owned, so 4 is played. With nothing owned, 0 is
    // played. In the third row 2 is owned and stays, although 4 is higher and owned too. The
    // second row also relies on the ownership stored by the first being gone.
    const Case cases[] = {
        {3, {1, 4}, 4},
        {3, {}, 0},
        {2, {2, 4}, 2},
        {1, {0, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selected " + std::to_string(c.selected));
        app::HeadlessSession fresh;
        PrefsManager::SetGameMode("free");
        PrefsManager::SetSelectedCharacter(c.selected);
        for (int n : c.owned) PrefsManager::SetCharacter(n, 1);
        ASSERT_TRUE(fresh.LoadSceneText(Scene(), "levelmanager-test.json"));
        fresh.RunFrames(1);
        ZVK_LevelManager& manager = *ZVK_LevelManager::instace;
        EXPECT_EQ(manager.CureentChracter, c.played);
        EXPECT_EQ(manager.TpsPlayer, fresh.FindObject("Characters/C" + std::to_string(c.played)));
        EXPECT_EQ(manager.PrevousPlayer,
                  fresh.FindObject("LookAlikes/L" + std::to_string(c.played)));
        EXPECT_EQ(PrefsManager::GetSelectedCharacter(), c.selected) << "the choice is kept";
    }
}

TEST_F(LevelManagerTest, ACharacterNumberOutsideTheListWarnsAndKeepsTheScenesCharacter) {
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(1);
    // Number 7 is marked as owned below, yet the list holds only 0 to 4. Owning a character is
    // therefore not enough; its number must also be in the list.
    PrefsManager::SetSelectedCharacter(7);
    PrefsManager::SetCharacter(7, 1);
    Load();
    EXPECT_TRUE(
        session.log().Contains(engine::LogLevel::Warning, "No valid purchased character found!"));
    // Nothing is picked, so TpsPlayer stays null and all five characters keep the inactive state
    // the scene gave them.
    EXPECT_EQ(levels().TpsPlayer, nullptr);
    for (int n = 0; n < 5; ++n) EXPECT_FALSE(Active("Characters/C" + std::to_string(n)));
}

TEST_F(LevelManagerTest, RampsCountDownPastZeroAndARefillBringsTwoBack) {
    LoadDriving();
    GameObject& car = Object("Cars/Car0");
    car.transform().SetPositionAndRotation({0, 5, 40}, engine::Quaternion::Euler(0, 90, 0));

    // The count starts at 2 and drops by one per press without stopping at zero. The refill button
    // appears from the second press on, when the count reaches 0.
    const char* expected[] = {"1", "0", "-1"};
    for (int press = 0; press < 3; ++press) {
        Call("InstiateRamp");
        EXPECT_EQ(TextOf("UI/RampText"), expected[press]);
        EXPECT_EQ(Active("UI/RampRefill"), press >= 1) << "press " << press + 1;
    }
    EXPECT_EQ(levels().CurrentramnpValue, -1);
    ASSERT_NE(levels().ramp, nullptr);
    EXPECT_TRUE(levels().ramp->activeSelf());
    // The car stands at x 0 with a yaw of 90 degrees, so it faces along positive x, and a ramp 10
    // units ahead of it lands at (10, 5, 40).
    ExpectNear(levels().ramp->transform().position(), {10, 5, 40});
    EXPECT_NEAR(Yaw(*levels().ramp), 90.0f, 0.1f);
    // The model stays inactive while the placed ramp is active, so the ramp in use is a separate
    // object.
    EXPECT_FALSE(Active("RampModel"));

    // Adverts may have been counted before this point, so the check below looks at the increase
    // and not at the total.
    const int shown = ads().Count("showInterstitialAD");
    Call("CheckForAdd");
    EXPECT_TRUE(Active("UI/AdBreak"));
    // The break is timed in real seconds and is over after about one, so 1.1 is just long enough.
    session.RunRealSeconds(1.1);
    EXPECT_FALSE(Active("UI/AdBreak"));
    EXPECT_EQ(ads().Count("showInterstitialAD"), shown + 1);
    EXPECT_EQ(TextOf("UI/RampText"), "2");
    EXPECT_FALSE(Active("UI/RampRefill"));
    // The refill sets the count to 2 and does not add to it: adding 2 to -1 would give 1.
    EXPECT_EQ(levels().CurrentramnpValue, 2);
}

TEST_F(LevelManagerTest, ACarResetIsLockedOutForTwoGameSeconds) {
    LoadDriving();
    GameObject& car = Object("Cars/Car0");
    // Puts the car in the same tilted pose before each attempt, so that a reset that works and one
    // that is ignored leave clearly different positions.
    auto tip = [&car] {
        car.transform().SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(10, 45, 80));
    };
    tip();
    Call("Respawn");
    // A reset keeps x and z, lifts the car from y 2 to 5 and clears the whole rotation, including
    // the yaw of 45 degrees.
    ExpectNear(car.transform().position(), {1, 5, 3});
    ExpectNear(car.transform().eulerAngles(), {0, 0, 0}, 0.1f);
    EXPECT_TRUE(levels().isUp);

    // At 1.5 s the two-second lock still holds, so the second call has to leave the tilted car
    // where it is.
    session.RunGameSeconds(1.5);
    tip();
    Call("Respawn");
    ExpectNear(car.transform().position(), {1, 2, 3});

    // This brings the total to 2.1 s since the first reset. It also shows that the ignored call
    // did not restart the lock, which would then have lasted until 3.5 s.
    session.RunGameSeconds(0.6);
    EXPECT_FALSE(levels().isUp);
    Call("Respawn");
    ExpectNear(car.transform().position(), {1, 5, 3});
}

TEST_F(LevelManagerTest, NitroRefillRunsAnAdvertBreakThenFillsTheStoredCharges) {
    LoadDriving();
    ProgressAnalytics::Initialize();
    PrefsManager::SetNosCount(0);
    const int shown = ads().Count("showInterstitialAD");
    Call("FiilNos");
    // Halfway through the break the panel is up and the charges are still 0, so the refill is
    // given at the end of the break and not at the press.
    session.RunRealSeconds(0.5);
    EXPECT_TRUE(Active("UI/AdBreak"));
    EXPECT_EQ(PrefsManager::GetNosCount(), 0);
    session.RunRealSeconds(0.6);
    EXPECT_FALSE(Active("UI/AdBreak"));
    EXPECT_EQ(PrefsManager::GetNosCount(), 2);
    EXPECT_EQ(ads().Count("showInterstitialAD"), shown + 1);
    // The whole list is compared, so a missing, repeated or additional event fails the test.
    EXPECT_EQ(AdEventTexts(session.world()),
              std::vector<std::string>{"reward_received/interstitial/Admob/Get_Nos"});
}

TEST_F(LevelManagerTest, ASwapPutsTheNewCharacterWhereTheOldStoodAndEverythingFollowsIt) {
    Choose("free", 0, 0, /*character=*/1);
    Load();
    session.RunGameSeconds(0.5);  // settle on the ground
    ZVK_GameManager::Instance->Dog = &Object("Dog");
    // The dog in the small scene is a bare object, so the controller is added here to check that a
    // swap gives it the new character to follow.
    DogController& dog = Object("Dog").AddComponent<DogController>();
    GameObject& old = Object("Characters/C1");
    old.transform().SetPositionAndRotation({30, 0.1f, -10}, engine::Quaternion::Euler(0, 135, 0));
    // These two fields stand for having touched a look-alike: the number of the new character and
    // the look-alike object that it replaces.
    levels().CureentChracter = 3;  // walked into look-alike 3
    levels().ClonePlayer = &Object("LookAlikes/L3");

    Call("ChangePlayer");
    EXPECT_TRUE(Active("UI/AdBreak"));
    // The old character's position is read while the break is still running, because the swap
    // happens only at its end.
    const Vector3 stood = old.transform().position();
    session.RunRealSeconds(1.05);

    GameObject& next = Object("Characters/C3");
    EXPECT_TRUE(next.activeSelf());
    EXPECT_FALSE(old.activeSelf());
    EXPECT_EQ(levels().TpsPlayer, &next);
    ExpectNear(next.transform().position(), stood, 0.2f);
    EXPECT_NEAR(Yaw(next), 135.0f, 1.0f);
    EXPECT_EQ(rig().followTarget, &next.transform());
    EXPECT_EQ(rig().lookAtTarget, &Object("Characters/C3/CameraRoot").transform());
    EXPECT_EQ(Object("Controls").GetComponent<UICanvasControllerInput>()->input,
              next.GetComponent<ThirdPersonInput>());
    EXPECT_EQ(dog.player, &next.transform());
    EXPECT_EQ(dog.playerController, next.GetComponent<CharacterMotor>());
    EXPECT_EQ(ZVK_GameManager::Instance->TPSPlayer, &next);
    // The look-alikes trade places: L1 returns because C1 is no longer played, and L3 is hidden
    // because C3 now is.
    EXPECT_TRUE(Active("LookAlikes/L1")) << "the old character's look-alike is back";
    EXPECT_FALSE(Active("LookAlikes/L3"));
    EXPECT_EQ(levels().PrevousPlayer, &Object("LookAlikes/L3"));
    EXPECT_EQ(PrefsManager::GetSelectedCharacter(), 1) << "the stored choice is not written";
}

TEST_F(LevelManagerTest, TheDrivenCarPicksUpAFreeModeCoinForTenAndItIsBackAfterTwoSeconds) {
    Choose("free", 0, /*car=*/0);
    PrefsManager::SetCoinsValue(100);
    Load();
    GameObject& car = Object("Cars/Car0");
    car.GetComponent<VehicleProperties>()->SetEnabled(true);  // as when the player gets in
    // Without gravity the car stays at height 5, level with the coin, instead of falling away from
    // it.
    car.GetComponent<engine::Rigidbody>()->useGravity = false;
    car.transform().SetPosition({100, 5, 100});  // onto the coin
    session.RunFrames(3);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 110);
    EXPECT_FALSE(Active("FreeMode/Coin"));
    // The car is moved away so that it cannot collect the coin again as soon as it returns, which
    // would spoil the final count of 110.
    car.transform().SetPosition({0, 5, 0});
    // The two waits sit on either side of the two-second return: after 1.9 s the coin is still
    // gone, and after 2.1 s it is back.
    session.RunRealSeconds(1.9);
    EXPECT_FALSE(Active("FreeMode/Coin"));
    session.RunRealSeconds(0.2);
    EXPECT_TRUE(Active("FreeMode/Coin"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 110);
}

TEST_F(LevelManagerTest, TheCarEffectTextureScrollsByFrameTimeTimesTheSpeed) {
    Choose("free", 0);
    Load();
    engine::Material* effect =
        session.world().Service<engine::MaterialLibrary>().Find("Test/CarEffect");
    ASSERT_NE(effect, nullptr);
    // The frame run by Load may already have scrolled the texture, so the test measures the change
    // from here.
    const float before = effect->mainTextureOffset().y;
    session.RunGameSeconds(2.0);
    // Two seconds at a speed of 0.5 move the offset by 1.0. The value is expected to keep growing
    // and not to wrap back to 0 at 1.
    EXPECT_NEAR(effect->mainTextureOffset().y - before, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(effect->mainTextureOffset().x, 0.0f);
}

TEST_F(LevelManagerTest, TaskCompletedMovesTheLevelToItsNextObjective) {
    Choose("challange", 0);
    PrefsManager::SetCurrentLevel(1);
    PrefsManager::SetCoinsValue(0);
    Load();
    // The reward is set on the loaded level itself, so the expected payment does not depend on the
    // scene text.
    levels().currentZvkLevelProperties->LevelReward = 300;
    Call("TaskCompleted");
    // The first completion switches on the second of the level's two objectives and pays nothing;
    // the payment comes with the second completion.
    EXPECT_TRUE(Active("Levels/Level1/Objective1"));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    Call("TaskCompleted");  // the last one: the complete screen and the reward
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);
}

}  // namespace

// The shipped gameplay scene: the level manager's wiring to the town, the cars, the levels,
// the player and the HUD.
class LevelManagerContentTest : public ::testing::Test {
  protected:
    // As in the small scene, preferences go in before this call, because start-up reads them.
    void LoadGamePlay() {
        ASSERT_TRUE(session.LoadScene("ZVK_GamePlay"))
            << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
        ASSERT_NE(ZVK_LevelManager::instace, nullptr);
    }
    // A missing object is recorded as a failure and read as the origin, so the test goes on to its
    // other checks instead of dereferencing null.
    Vector3 Position(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->transform().position() : Vector3::Zero();
    }

    app::HeadlessSession session;
};

TEST_F(LevelManagerContentTest, FreePlayStandsTheChosenCarAndCharacterOnTheTownsSpawnPoints) {
    PrefsManager::SetGameMode("free");
    PrefsManager::SetSelectedPlayerValue(4);
    LoadGamePlay();
    session.RunGameSeconds(1.0);  // the released car settles on the road

    ZVK_LevelManager& manager = *ZVK_LevelManager::instace;
    ASSERT_NE(manager.SelectedPlayer, nullptr);
    EXPECT_EQ(manager.SelectedPlayer->name(), "AlphaHowler");
    // Spawn point Car0 is used although car 4 is chosen, so the spot does not follow the car's
    // number. The wide tolerance leaves room for the car to settle.
    ExpectNear(manager.SelectedPlayer->transform().position(),
               Position("Town/SpawnPoints/Cars/Car0"), 0.5f);
    ASSERT_NE(manager.TpsPlayer, nullptr);
    EXPECT_EQ(manager.TpsPlayer->name(), "Sam");
    ExpectNear(manager.TpsPlayer->transform().position(), Position("Town/SpawnPoints/Player"),
               0.3f);
    // Put on the spawn point, the dog has gone to the character's right side.
    const engine::Transform& walker = manager.TpsPlayer->transform();
    // The right vector has length one, so the dog is expected one unit to the side, whichever way
    // the character faces.
    ExpectNear(manager.Dog->transform().position(), walker.position() + walker.right(), 0.3f);
    ASSERT_NE(manager.Tpscamera, nullptr);
    auto* camera = manager.Tpscamera->GetComponent<PlayerCamera_New>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->target, &manager.TpsPlayer->transform());
}

TEST_F(LevelManagerContentTest, DrivingIntoALevelsMarkerCompletesItsObjective) {
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(0);
    PrefsManager::SetCurrentLevel(1);
    LoadGamePlay();
    ZVK_LevelManager& manager = *ZVK_LevelManager::instace;
    // The complete screen pays the level's reward once its last objective is done.
    const int coins = PrefsManager::GetCoinsValue();
    // The list is indexed by level number, and at() throws if it has no entry for level 1.
    const int reward = manager.Reward.at(1);
    // Counts completions as whole rewards gained since the start: with a reward of 300, a gain of
    // 300 gives 1 and a gain of 600 gives 2. The reward must not be zero, as it is the divisor.
    auto completes = [coins, reward] { return (PrefsManager::GetCoinsValue() - coins) / reward; };
    GameObject* marker = session.FindObject("Levels/Level1/Objective0");
    ASSERT_NE(marker, nullptr);
    marker->SetActive(true);  // the level's own start activates its first objective
    session.RunFrames(1);
    EXPECT_EQ(completes(), 0);

    Vector3 goal = marker->transform().position();
    // The car is placed 1.5 units below the marker's centre, and the frames that follow let the
    // physics step notice the overlap.
    manager.SelectedPlayer->transform().SetPosition({goal.x, goal.y - 1.5f, goal.z});
    session.RunFrames(3);
    EXPECT_EQ(completes(), 1);
    session.RunFrames(3);
    EXPECT_EQ(completes(), 1) << "staying in the marker counts once";
}
