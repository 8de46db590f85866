/*
 * Plays through the showroom in a headless session, using the game's own scene file plus small
 * replacements for the screens around it. A test writes the stored preferences, opens the scene at
 * an entry value, then taps objects by path or calls the selection directly. It lets game or real
 * time pass and reads back visibility, labels and preferences. Preferences that the start-up reads
 * must be written before the scene is opened. The selection is reached through its static
 * instance, which is null once the showroom has been left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/animation/PlayableDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cameras/CameraRotate.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/Specification.h"
#include "game/frontend/ZVK_PlayerSelection.h"
#include "packages/sceneloader/AsyncSceneLoader.h"
#include "support/RecordingAds.h"

using engine::GameObject;
using engine::Prefs;
using nlohmann::json;

namespace {

// This prefix ends in a slash and the garage path does not, because the garage path is also used
// as an object of its own.
constexpr const char* kVehicles = "Showroom/Turntable/Vehicles/";
constexpr const char* kGarage = "SelectionCanvas/Garage";

// The screens the showroom talks to but does not own, cut down to what it touches.
json NeighbourRoots(double loadSeconds) {
    // The level canvas and the loading panel start inactive, so finding them shown proves that the
    // showroom opened them. The load time is spliced in as text between two raw strings, and 10
    // becomes 10.000000, which is still a valid JSON number.
    return json::parse(R"([
      {"name": "MenuCanvas", "components": [{"type": "CanvasGroup"}]},
      {"name": "LevelCanvas", "active": false, "components": [{"type": "ZVK_LevelSelection"}],
       "children": [
        {"name": "CoinBadge", "children": [{"name": "CoinText", "components": [{"type": "Text"}]}]}]},
      {"name": "LoadingCanvas", "children": [
        {"name": "Loading", "active": false, "children": [
          {"name": "Loader", "components": [
            {"type": "AsyncSceneLoader", "fields": {"loadSeconds": )" +
                       std::to_string(loadSeconds) + R"(}}]}]}]},
      {"name": "SoundManager", "tag": "SoundManager",
       "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}],
       "children": [{"name": "resource",
                     "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]}]}
    ])");
}

std::string ShowroomSceneText(double loadSeconds) {
    // If the scene file cannot be opened, the parse throws on the empty input and the test fails
    // here instead of running on a scene without a showroom.
    std::ifstream file(std::filesystem::path(HT_CONTENT_DIR) / "scenes/mainmenu/showroom.json");
    json scene = json::parse(file);
    for (json& root : NeighbourRoots(loadSeconds)) scene["objects"].push_back(root);
    return scene.dump();
}

class ShowroomTest : public ::testing::Test {
  protected:
    ShowroomTest() {
        // The scenes the showroom leaves for, as empty stand-ins.
        std::ofstream(emptyScene) << R"({"objects": []})";
        // The temporary stream above is closed at the end of its statement, so the file is
        // complete before its path is registered. The three scenes can share one file because the
        // tests tell them apart by name only.
        engine::BuildOrder order;
        order.Add("ZVK_MainMenu", emptyScene);
        order.Add("ZVK_Chracter_Slection", emptyScene);
        order.Add("ZVK_GamePlay", emptyScene);
        session.world().scenes().SetBuildOrder(order);
    }
    ~ShowroomTest() override { std::filesystem::remove(emptyScene); }

    // Opens the showroom as the main-menu scene would, at scene-entry value `entry`.
    void Open(float entry, double loadSeconds = 10.0) {
        // Stored before the load because the opening canvas is chosen from it as the scene starts.
        // The default load time of 10 s is longer than the tests wait, so a load they look at is
        // still in progress.
        PrefsManager::SetMoveFromChracterSlection(entry);
        // A fatal assertion in a helper leaves only the helper: the test itself carries on, and
        // its later failures may be mere consequences of this one.
        ASSERT_TRUE(session.LoadSceneText(ShowroomSceneText(loadSeconds), "showroom-test"))
            << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
    }
    void OpenGarage() { Open(1.0f); }

    // Dereferences the static instance, so call it only while the showroom is loaded.
    ZVK_PlayerSelection& selection() { return *ZVK_PlayerSelection::instance; }
    // The failure message carries the path. ASSERT cannot be used here because the function
    // returns a value.
    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Reads the object's own flag and not its parents'. A child of a hidden object can therefore
    // count as shown, as the skip button does after the cut-scene.
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    std::string Label(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    std::string Garage(const std::string& child) { return std::string(kGarage) + "/" + child; }
    // Without this call the world has no advert object, which is the case
    // TestDriveWithoutAdsDoesNothing relies on.
    RecordingAds& AddAds() {
        return session.world().CreateObject("Ads").AddComponent<RecordingAds>();
    }
    AsyncSceneLoader& loader() {
        return *Object("LoadingCanvas/Loading/Loader").GetComponent<AsyncSceneLoader>();
    }
    void Tap(const std::string& path) { ASSERT_EQ(session.Tap(path), "") << path; }
    // Jumps straight to a vehicle by index, without the paging buttons.
    void Show(int vehicle) { selection().ShowPlayerNow(vehicle); }
    // Counts every vehicle instead of checking the expected one, so an old vehicle left visible
    // beside the new one is noticed.
    int ActiveVehicleCount() {
        int active = 0;
        for (GameObject* v : selection().selectedDogArray) active += v->activeSelf() ? 1 : 0;
        return active;
    }

    std::filesystem::path emptyScene = std::filesystem::temp_directory_path() /
                                       ("showroom-empty-" + std::to_string(::getpid()) + ".json");
    app::HeadlessSession session;
};

// --- scene entry ---

TEST_F(ShowroomTest, SceneEntryValueChoosesTheOpeningCanvas) {
    struct Case {
        float entry;
        bool menu, garage, levels;
    };
    // 1.5 matches none of the whole values and opens the menu alone, just as 0 does.
    const Case cases[] = {
        {0.0f, true, false, false},
        {1.0f, false, true, false},
        {2.0f, true, false, true},  // over whatever canvas is active
        {1.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        PrefsManager::SetCoinsValue(321);
        Open(c.entry);
        // Long enough to get past the 100 ms that the main-menu start waits.
        session.RunRealSeconds(0.2);
        EXPECT_EQ(Shown("MenuCanvas"), c.menu);
        EXPECT_EQ(Shown(kGarage), c.garage);
        EXPECT_EQ(Shown("LevelCanvas"), c.levels);
        EXPECT_EQ(selection().isGrage, c.garage);
        // The replacement label has no text of its own, so 321 can only have been written when the
        // level screen was opened.
        if (c.levels) {
            EXPECT_EQ(Label("LevelCanvas/CoinBadge/CoinText"), "321");
        }
    }
}

TEST_F(ShowroomTest, MainMenuStartShowsTheStoredVehicleAndBestDriftRoundedDown) {
    // Vehicles are counted from 0, so 2 is the third one, Fetch Force. The drift value 87.9 would
    // show as 88 if it were rounded to the nearest number.
    PrefsManager::SetSelectedPlayerValue(2);
    Prefs::SetFloat("SavedValue", 87.9f);
    // The game is paused before the scene opens, so the test also shows that the start sets the
    // time scale back to 1.
    engine::Time::SetTimeScale(0.0f);
    Open(0.0f);
    EXPECT_EQ(Label(Garage("BestDrift/SavedValue")), "87");
    session.RunRealSeconds(0.2);  // the start waits 100 ms of real time, even when paused
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Object(std::string(kVehicles) + "FetchForce").activeSelf());
    EXPECT_EQ(ActiveVehicleCount(), 1);
    EXPECT_EQ(Label(Garage("CarName")), "Fetch Force");
}

// --- paging and showing ---

TEST_F(ShowroomTest, PagingStopsAtBothEndsAndStoresTheShownVehicle) {
    OpenGarage();
    EXPECT_FALSE(Shown(Garage("MainNextBack/PrevButton")));  // hidden at the first vehicle
    selection().OnBackPressed();
    EXPECT_EQ(selection().selectedPlayerValue, 0);
    // The first vehicle can be played although the test stored no unlock for it.
    EXPECT_TRUE(Shown(Garage("PlayButton")));
    EXPECT_FALSE(Shown(Garage("LockSprite")));

    // Four steps from index 0 reach index 4, the last of the five vehicles.
    for (int i = 0; i < 4; ++i) Tap(Garage("MainNextBack/NextButton"));
    EXPECT_EQ(selection().selectedPlayerValue, 4);
    EXPECT_FALSE(Shown(Garage("MainNextBack/NextButton")));
    // The next button is hidden at the last vehicle; a call through it still does nothing.
    selection().OnNextPressed();
    EXPECT_EQ(selection().selectedPlayerValue, 4);
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 4);  // locked, and still the selection

    EXPECT_EQ(Label(Garage("CarName")), "Alpha Howler");
    EXPECT_EQ(Label(Garage("PriceBadge/PriceText")), "25000");
    EXPECT_TRUE(Shown(Garage("PriceBadge")));
    EXPECT_TRUE(Shown(Garage("LockSprite")));
    EXPECT_TRUE(Shown(Garage("UnlockButton")));
    EXPECT_TRUE(Shown(Garage("TestDriveButton")));
    EXPECT_FALSE(Shown(Garage("PlayButton")));
    EXPECT_TRUE(Shown(Garage("MainNextBack/PrevButton")));
    EXPECT_EQ(ActiveVehicleCount(), 1);
    EXPECT_EQ(Label(Garage("Stats/Speed/Percent")), "96%");
    EXPECT_EQ(Label(Garage("Stats/Braking/Percent")), "90%");
}

TEST_F(ShowroomTest, StatBarsFillToTheirValueAtSixtyPointsPerSecond) {
    OpenGarage();
    Show(3);  // speed 84
    auto* fill = Object(Garage("Stats/Speed/Fill")).GetComponent<engine::Image>();
    // Half a second at 60 points per second fills 30 points, or 0.30, which also shows that the
    // bar starts from empty. The full 84 points need 1.4 s, so after 2 s in all the bar must have
    // stopped at its value.
    session.RunGameSeconds(0.5);
    EXPECT_NEAR(fill->fillAmount(), 0.30f, 0.02f);
    session.RunGameSeconds(1.5);
    EXPECT_NEAR(fill->fillAmount(), 0.84f, 0.015f);
}

TEST_F(ShowroomTest, UnlockedVehicleShowsPlayInsteadOfThePrice) {
    // State 1 marks the vehicle as unlocked. It is stored before the garage opens, and the price,
    // unlock and test-drive controls must then all give way to the play button.
    PrefsManager::SetPlayerState(2, 1);
    OpenGarage();
    Show(2);
    EXPECT_TRUE(Shown(Garage("PlayButton")));
    EXPECT_FALSE(Shown(Garage("PriceBadge")));
    EXPECT_FALSE(Shown(Garage("UnlockButton")));
    EXPECT_FALSE(Shown(Garage("TestDriveButton")));
}

TEST_F(ShowroomTest, LeavingForTheMenuKeepsALockedVehicleSelected) {
    OpenGarage();
    Show(3);
    Tap(Garage("BackButton"));
    // Leaving does not fall back to a vehicle the player owns: the locked one stays stored as the
    // selection.
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 3);
    EXPECT_TRUE(Shown("MenuCanvas"));
    EXPECT_FALSE(Shown(kGarage));
    EXPECT_FALSE(selection().isGrage);
}

TEST_F(ShowroomTest, BackFromLevelScreenReturnsToTheVehicleSelection) {
    OpenGarage();
    Tap(Garage("PlayButton"));
    EXPECT_TRUE(Shown("LevelCanvas"));
    // Called directly because the cut-down level canvas has no back button to tap.
    selection().BackFromLevelScreen();
    EXPECT_FALSE(Shown("LevelCanvas"));
    EXPECT_TRUE(Shown(kGarage));
    EXPECT_TRUE(Shown("SelectionCanvas/FakeLoading"));
    session.RunGameSeconds(0.5);  // the short overlay closes itself
    EXPECT_FALSE(Shown("SelectionCanvas/FakeLoading"));
}

// --- unlocking and the cut-scene ---

TEST_F(ShowroomTest, UnlockWithExactlyThePriceSpendsEverythingAndPlaysTheCutScene) {
    // Vehicle 1 costs 1000, so this is the boundary: an equal balance is enough, while the 999 in
    // TooFewCoinsShowsTheNoticeAndWritesNothing is not.
    PrefsManager::SetCoinsValue(1000);
    OpenGarage();
    Show(1);
    Tap(Garage("UnlockButton"));

    EXPECT_EQ(PrefsManager::GetCoinsValue(), 0);
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 1);
    EXPECT_EQ(PrefsManager::GetLastJeepUnlock(), 1);
    EXPECT_TRUE(Shown("Showroom/CutSceneCamera"));
    EXPECT_FALSE(Shown("Showroom/ShowroomCamera"));
    EXPECT_TRUE(Shown("Showroom/UnlockTimeline"));
    // The skip button is hidden during an unlock, whereas the showcase cut-scene offers it.
    EXPECT_FALSE(Shown("Showroom/CutSceneCamera/CutSceneUi/SkipButton"));
    // The garage is hidden through its alpha during the cut-scene, so the tests check that value
    // and not only the active flags.
    EXPECT_FLOAT_EQ(Object(kGarage).GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_FALSE(Object("SoundManager").GetComponent<engine::AudioSource>()->enabled());
    EXPECT_FALSE(Object("SoundManager/resource").GetComponent<engine::AudioSource>()->enabled());
    EXPECT_TRUE(
        Object("Showroom/UnlockTimeline").GetComponent<engine::PlayableDirector>()->isPlaying());
}

TEST_F(ShowroomTest, CutSceneEndsPointNineSecondsEarlyAndTheNoticeStaysThreeRealSeconds) {
    PrefsManager::SetCoinsValue(5000);
    OpenGarage();
    Show(2);
    selection().UnlockSelectedDog();  // the timeline lasts 4 s: the UI returns at 3.1 s

    // The two steps stop at 3.05 s and 3.15 s, on either side of the 3.1 s mark.
    session.RunGameSeconds(3.05);
    EXPECT_TRUE(Shown("Showroom/UnlockTimeline"));
    EXPECT_FALSE(Shown("SelectionCanvas/Success"));
    session.RunGameSeconds(0.1);
    EXPECT_FALSE(Shown("Showroom/UnlockTimeline"));
    EXPECT_FALSE(Shown("Showroom/CutSceneCamera"));
    EXPECT_TRUE(Shown("Showroom/ShowroomCamera"));
    EXPECT_TRUE(Shown("SelectionCanvas/Success"));
    // The button's own flag is set again although its parent camera is now hidden, so the next
    // cut-scene does not inherit the hidden state.
    EXPECT_TRUE(Shown("Showroom/CutSceneCamera/CutSceneUi/SkipButton"));
    EXPECT_TRUE(Shown(Garage("PlayButton")));
    EXPECT_FALSE(Shown(Garage("PriceBadge")));
    EXPECT_FALSE(Shown(Garage("LockSprite")));
    EXPECT_FLOAT_EQ(Object(kGarage).GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(Object("SoundManager").GetComponent<engine::AudioSource>()->enabled());
    EXPECT_FALSE(selection().IsCutScene);

    // The notice closes on real time, also with the game paused.
    engine::Time::SetTimeScale(0.0f);
    // The notice has been open for about 0.05 s by now, so this check falls just before its three
    // seconds are up and the next one just after.
    session.RunRealSeconds(2.9);
    EXPECT_TRUE(Shown("SelectionCanvas/Success"));
    session.RunRealSeconds(0.2);
    EXPECT_FALSE(Shown("SelectionCanvas/Success"));
    EXPECT_FALSE(selection().stoppanel);
}

TEST_F(ShowroomTest, ShowcaseCutSceneShowsNoSuccessNotice) {
    OpenGarage();
    Tap(Garage("ShowcaseButton"));
    EXPECT_TRUE(Shown("Showroom/CutSceneCamera/CutSceneUi/SkipButton"));
    EXPECT_TRUE(Shown("Showroom/CutSceneCamera"));
    // Past the same 3.1 s mark. A success notice opened there would stay for three seconds, so it
    // could not have come and gone unseen.
    session.RunGameSeconds(3.2);
    EXPECT_FALSE(Shown("Showroom/CutSceneCamera"));
    EXPECT_FALSE(Shown("SelectionCanvas/Success"));
    EXPECT_FLOAT_EQ(Object(kGarage).GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(ShowroomTest, TooFewCoinsShowsTheNoticeAndWritesNothing) {
    PrefsManager::SetCoinsValue(999);
    OpenGarage();
    Show(1);
    Tap(Garage("UnlockButton"));
    EXPECT_TRUE(Shown("SelectionCanvas/NotCash"));
    EXPECT_EQ(Label("SelectionCanvas/NotCash/Box/Balance"), "999");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 999);
    // Looks for the key itself, because an unwritten state also reads as 0 and comparing values
    // would miss a write of 0.
    EXPECT_FALSE(Prefs::HasKey("player1"));
    EXPECT_FALSE(Prefs::HasKey("UnlockLastjeep"));
    EXPECT_FALSE(Shown("Showroom/CutSceneCamera"));
    Tap("SelectionCanvas/NotCash/Box/OkButton");
    EXPECT_FALSE(Shown("SelectionCanvas/NotCash"));
}

// --- the turntable ---

TEST_F(ShowroomTest, ShowingAVehicleTurnsTheTurntableToHalfAroundForAboutASecond) {
    OpenGarage();
    // Opening the garage shows a vehicle and so starts a turn of its own. That turn has to end
    // before the angle is reset, or it would keep moving the turntable.
    session.RunGameSeconds(2.5);  // the turns of opening the showroom are over
    engine::Transform& turntable = Object("Showroom/Turntable").transform();
    turntable.SetLocalEulerAngles({0, 0, 0});
    Show(1);
    EXPECT_TRUE(selection().IsCutScene);
    session.RunFrames(3);
    const float turning = turntable.localEulerAngles().y;
    // After three frames the turntable must be on its way but not there yet, which rules out both
    // a standstill and a jump.
    EXPECT_GT(turning, 0.5f);
    EXPECT_LT(turning, 179.0f);
    // A new routine starts every frame while the flag is set, so together they get there fast
    // and hold the turntable until the flag clears.
    session.RunGameSeconds(0.5);
    // Compared through DeltaAngle because half a turn may be reported as 180 or -180.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(turntable.localEulerAngles().y, 180.0f), 0.0f, 0.5f);
    EXPECT_TRUE(selection().IsCutScene);
    // About 1.15 s after the vehicle was shown, just past the second for which the flag stays set.
    session.RunGameSeconds(0.6);
    EXPECT_FALSE(selection().IsCutScene);
    session.RunGameSeconds(1.2);  // the last routines run out
    EXPECT_NEAR(engine::Mathf::DeltaAngle(turntable.localEulerAngles().y, 180.0f), 0.0f, 0.5f);
}

// --- leaving the showroom ---

TEST_F(ShowroomTest, CharacterShopLoadsBehindThePanelAndShowsAnAdvertAfterThreeSeconds) {
    RecordingAds* ads = nullptr;
    OpenGarage();
    ads = &AddAds();
    // At 1 a new advert is requested on leaving. At 5, as in the next test, the request is
    // skipped.
    PrefsManager::SetInterInt(1);
    Tap(Garage("CharacterShopButton"));
    // 1 is the entry value that opens the garage, so the next showroom load returns there and not
    // to the menu.
    EXPECT_EQ(PrefsManager::GetMoveFromChracterSlection(), 1.0f);
    EXPECT_TRUE(Shown("LoadingCanvas/Loading"));
    EXPECT_TRUE(loader().loading());
    EXPECT_EQ(ads->Count("loadInterstitialAD"), 1);

    // The checks at 2.9 s and 3.1 s of game time bracket the three seconds. The panel then stays
    // up for about one more second of real time before the advert is shown.
    session.RunGameSeconds(2.9);
    EXPECT_FALSE(Shown("SelectionCanvas/AdBreak"));
    session.RunGameSeconds(0.2);
    EXPECT_TRUE(Shown("SelectionCanvas/AdBreak"));
    EXPECT_EQ(ads->Count("showInterstitialAD"), 0);
    // Moved away from 1 on purpose, so that finding 1 afterwards proves the value was reset when
    // the advert was shown.
    PrefsManager::SetInterInt(5);
    session.RunRealSeconds(1.05);
    EXPECT_EQ(ads->Count("showInterstitialAD"), 1);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    EXPECT_FALSE(Shown("SelectionCanvas/AdBreak"));
}

TEST_F(ShowroomTest, CharacterShopSkipsTheReloadWhileStartUpsAdvertIsUnshown) {
    OpenGarage();
    RecordingAds& ads = AddAds();
    PrefsManager::SetInterInt(5);
    selection().GotoChracter_Slection();
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 0);
}

TEST_F(ShowroomTest, LeavingLoadsTheNamedScene) {
    struct Case {
        const char* scene;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*leave)(ZVK_PlayerSelection&);
    };
    const Case cases[] = {
        {"ZVK_GamePlay", [](ZVK_PlayerSelection& s) { s.SetLevelValue(7); }},
        {"ZVK_Chracter_Slection", [](ZVK_PlayerSelection& s) { s.GotoChracter_Slection(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The short load of 0.2 s ends within the half second that runs below. The showroom is
        // opened anew for each case because the previous one has left it.
        Open(1.0f, 0.2);
        c.leave(selection());
        session.RunRealSeconds(0.5);
        EXPECT_EQ(session.world().scenes().activeSceneName(), c.scene);
        EXPECT_EQ(ZVK_PlayerSelection::instance, nullptr);
    }
    // The 7 comes from the first case, so this also shows that going to the character scene leaves
    // the stored level alone.
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 7);
}

TEST_F(ShowroomTest, TestDriveAfterTheRewardedAdvertSelectsTheLockedVehicle) {
    OpenGarage();
    RecordingAds& ads = AddAds();
    Show(3);
    Tap(Garage("TestDriveButton"));
    EXPECT_EQ(ads.Count("showRewardVideo"), 1);
    EXPECT_FALSE(Shown("LoadingCanvas/Loading"));  // nothing until the reward is due

    // Paging away and back while the advert is pending redraws the lock and the price, so it must
    // be the reward that clears them.
    Show(0);
    Show(3);
    ads.FinishReward();
    EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), 3);
    EXPECT_EQ(PrefsManager::GetPlayerState(3), 0);  // tried, not bought
    EXPECT_FALSE(Shown(Garage("LockSprite")));
    EXPECT_FALSE(Shown(Garage("PriceBadge")));
    EXPECT_TRUE(Shown(Garage("PlayButton")));
    EXPECT_EQ(PrefsManager::GetMoveFromChracterSlection(), 1.0f);
    EXPECT_TRUE(Shown("LoadingCanvas/Loading"));
    EXPECT_TRUE(loader().loading());
}

TEST_F(ShowroomTest, TestDriveWithoutAdsDoesNothing) {
    OpenGarage();
    Show(3);
    // With no advert to watch there is no reward either: the vehicle stays locked and no load
    // begins.
    Tap(Garage("TestDriveButton"));
    EXPECT_FALSE(Shown("LoadingCanvas/Loading"));
    EXPECT_TRUE(Shown(Garage("LockSprite")));
}

TEST_F(ShowroomTest, TutorialPlaySetsALevelGameWithoutLoading) {
    OpenGarage();
    selection().ForTutorialPlay();
    // This spelling is the stored value itself, so correcting it here alone would break the
    // comparison.
    EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
    EXPECT_EQ(PrefsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(PrefsManager::GetLevelMode(), 0);
    EXPECT_TRUE(Shown("LevelCanvas"));
    EXPECT_FALSE(Shown("MenuCanvas"));
    // The panel is up but the loader behind it is idle.
    EXPECT_TRUE(Shown("LoadingCanvas/Loading"));
    EXPECT_FALSE(loader().loading());
}

// --- bad data ---

TEST_F(ShowroomTest, StoredSelectionOutsideTheVehiclesIsClamped) {
    struct Case {
        int stored, shown;
    };
    // 99 lies past the last index and becomes 4, and -3 becomes 0. The corrected value must also
    // be written back to the preferences, not just used for display.
    for (const Case c : {Case{99, 4}, Case{-3, 0}}) {
        SCOPED_TRACE(c.stored);
        PrefsManager::SetSelectedPlayerValue(c.stored);
        OpenGarage();
        EXPECT_EQ(selection().selectedPlayerValue, c.shown);
        EXPECT_EQ(PrefsManager::GetSelectedPlayerValue(), c.shown);
        EXPECT_EQ(ActiveVehicleCount(), 1);
    }
}

TEST_F(ShowroomTest, ShortSceneArraysAreSkippedNotRead) {
    OpenGarage();
    ZVK_PlayerSelection& s = selection();
    // Vehicle 2 keeps a single stat, and the resizes then leave stats for vehicles 0 to 2, a name
    // for vehicle 0 only and prices for 0 and 1.
    s.SpecificationValue[2]->Values = {33};
    s.SpecificationValue.resize(3);
    s.CarNames.resize(1);
    s.Prices.resize(2);
    Show(2);
    // The one value that is left is the speed, so it is still shown although the rest of the row
    // is missing.
    EXPECT_EQ(Label(Garage("Stats/Speed/Percent")), "33%");
    Show(4);  // no stats, name or price: the old labels stay
    EXPECT_EQ(Label(Garage("CarName")), "Pup Runner");
    // More than enough for any listed price, so the refusal below can only come from vehicle 4
    // having no price at all. A missing price must not count as free.
    PrefsManager::SetCoinsValue(100000);
    s.UnlockSelectedDog();
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100000);
    EXPECT_EQ(PrefsManager::GetPlayerState(4), 0);
}

}  // namespace
