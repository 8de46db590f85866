/*
 * Plays missions and levels to their end and checks what the complete, fail and exit screens do to
 * progress, coins, adverts, analytics and the world. The first fixture joins shipped HUD fragments
 * with a small hand-written world, writes the result to a temporary folder and registers it under
 * the real scene name, so reloads and scene changes run through the scene manager. Game mode,
 * level and mission are stored preferences and must be set before the scene loads. Tests then call
 * the UI manager or tap buttons, let time run and read back visibility, preferences, recorded
 * adverts and reports. The second fixture loads the full gameplay scene to check its reward table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/scene/BuildOrder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_MoneyCounter.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/vehicles/CarActivatorManager.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "support/FreePlayScene.h"
#include "tests/support/ContentText.h"
#include "tests/support/RecordingAds.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

using testing_support::FragmentObjects;

// What the end screens act on besides the shipped HUD, loading panel and mission clock: a
// level manager with its reward table and cars, the walking/driving switch with the traffic,
// the car activator, two missions with their start zones.
const char* kWorld = R"(
  {"name": "Switching", "children": [{"name": "BigMapCanvas", "children": [
    {"name": "BigMap", "active": false, "children": [
      {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]}]}]},
  {"name": "Player", "components": [{"type": "ThirdPersonController"}]},
  {"name": "Car", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
  {"name": "Parked", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
  {"name": "VehicleCamera", "components": [{"type": "CarCamera"}]},
  {"name": "Traffic", "components": [{"type": "TrafficSpawner", "fields": {
     "trafficCarParent": {"ref": "Traffic/Cars"}}}],
   "children": [{"name": "Cars"}]},
  {"name": "StartZones"},
  {"name": "Missions", "children": [
    {"name": "Mission0", "active": false, "components": [
      {"type": "_LevelProperties_Old", "fields": {"Times": 60}}]},
    {"name": "Mission1", "active": false, "components": [
      {"type": "_LevelProperties_Old", "fields": {"Times": 60}}]}]},
  {"name": "Managers", "components": [
    {"type": "ZVK_LevelManager", "fields": {
      "Chracters": [{"ref": "Player"}], "Players": [{"ref": "Car"}],
      "AllCars": [{"ref": "Car"}, {"ref": "Parked"}], "Reward": [100, 500, 300, 1200, 50],
      "coinBar": {"ref": "HUD/CoinBar"}, "NavigationCanvas": {"ref": "HUD/NavigationCanvas"},
      "vehicleCamera": {"ref": "VehicleCamera"}}},
    {"type": "ZVK_GameManager", "fields": {"TrafficSpawn": {"ref": "Traffic"}}},
    {"type": "CarActivatorManager"},
    {"type": "ZVK_OpenWorldManager", "fields": {
      "AllMission": [{"ref": "Missions/Mission0"}, {"ref": "Missions/Mission1"}],
      "AllMissiontriggers": {"ref": "StartZones"}, "TotalMisson": 2}}]}
)";

// Overwrites an existing file. The stream is a temporary, so the file is flushed and closed when
// the statement ends and can be loaded straight away.
void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class EndScreensTest : public ::testing::Test {
  protected:
    // Uses EXPECT because ASSERT returns from the function and so does not compile in a
    // constructor.
    EndScreensTest() {
        Reset();
        const std::string scene = "{\"objects\": [" + FragmentObjects("common/loading.json") + "," +
                                  FragmentObjects("gameplay/hud.json") + "," +
                                  FragmentObjects("gameplay/missiontimer.json") + "," + kWorld +
                                  "]}";
        // Scenes go to disk because the build order maps scene names to files; text loaded
        // directly could not be reloaded by name.
        WriteFile(dir / "gameplay.json", scene);
        WriteFile(dir / "menu.json", R"({"objects": [{"name": "Menu"}]})");
        EXPECT_TRUE(session.LoadSceneText(
            testing_support::ReadSceneText("common/soundmanager.json"), "sound.json"));
        GameObject& adsObject = session.world().CreateObject("Ads");
        ads = &adsObject.AddComponent<RecordingAds>();
        // Keeps the advert recorder through scene loads, so `ads` stays valid and its counts run
        // on across several loads in one test.
        session.world().DontDestroyOnLoad(adsObject);
        session.RunFrames(1);
        // Progression ends, as "complete|fail MODE LEVEL", from the analytics log.
        ProgressAnalytics::Initialize();
        // Other events and the "start" status are dropped, so a list with one entry proves that
        // the end was reported exactly once. Completing level 3 gives "complete challange 3".
        session.world().Service<AnalyticsLog>().AddObserver([this](const AnalyticsEvent& e) {
            if (e.name != "progression" || e.Text("status") == "start") return;
            reports.push_back(e.Text("status") + " " + e.Text("progression") + " " +
                              e.Text("score"));
        });
    }
    // Restores the time scale for the next test. Removal takes an error code so that a failed
    // clean-up cannot throw out of the destructor.
    ~EndScreensTest() override {
        Reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    // The time scale is static and outlives the session; a test that stopped inside the exit
    // dialog would leave it at 0.
    static void Reset() { engine::Time::SetTimeScale(1.0f); }

    // The scene in a free-mode or level game; `withMenu` false leaves the main menu out of
    // the build order, so that leaving for it is refused and the scene stays.
    void Load(bool withMenu = true) {
        engine::BuildOrder order;
        if (withMenu) order.Add("ZVK_MainMenu", dir / "menu.json");
        order.Add("ZVK_GamePlay", dir / "gameplay.json");
        // Replaces the whole order, so a menu registered by an earlier load in the same test is
        // gone when `withMenu` is false.
        session.world().scenes().SetBuildOrder(order);
        loaded = session.LoadScene("ZVK_GamePlay");
        EXPECT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
    }
    // The preferences come first, since the scene's managers start during the load.
    void Free(int mission) {
        PrefsManager::SetGameMode("free");
        PrefsManager::SetCurrentMission(mission);
        Load();
    }
    void Level(int level, int unlocked) {
        // The mode's spelling is part of the stored value and returns unchanged in the analytics
        // reports.
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetLevelLocking(unlocked);
        Load();
    }
    // A mission taken as a player takes it: the offer accepted, the loading bar full.
    void RunMission() {
        ui().AcceptCall();
        Object("StartZones").SetActive(false);  // as accepting does, through its hook
        missions().AcceptMissionformission();
        traffic().SetActive(false);
        // Starts the mission clock with the 60 seconds that both missions carry in `Times`.
        timer().UpdateTimer(60.0f);
        Object("HUD/CutScene").SetActive(false);
        session.RunFrames(2);
    }

    // The managers are looked up on each call, because every load replaces the scene's objects and
    // a kept reference would dangle.
    ZVK_UiManager& ui() { return *ZVK_UiManager::instance; }
    ZVK_OpenWorldManager& missions() { return *ZVK_OpenWorldManager::Instance; }
    ZVK_TimeController& timer() { return *ZVK_TimeController::Instance; }
    GameObject& traffic() { return Object("Traffic/Cars"); }
    GameObject& Object(const std::string& path) { return testing_support::ObjectAt(session, path); }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    // Tapping gives back an error text, empty on success, so a hidden or missing button fails here
    // with its path.
    void Tap(const std::string& path) { EXPECT_EQ(session.Tap(path), "") << path; }
    std::string Scene() { return session.world().scenes().activeSceneName(); }
    // Tells a reload from no load at all when the scene name stays the same.
    int Loads() { return session.world().scenes().loadsCompleted(); }
    std::string TextOf(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("ht-ends-" + std::to_string(getpid()));
    app::HeadlessSession session;
    RecordingAds* ads = nullptr;
    std::vector<std::string> reports;
    bool loaded = false;
};

// --- complete ---

TEST_F(EndScreensTest, CompletingALevelUnlocksTheNextOnlyFromTheHighestReached) {
    // The level played, the highest level unlocked before, and the same after. Finishing 3 of 3
    // unlocks 4, while replaying 2 of 3 leaves 3.
    struct Case {
        int level;
        int unlocked;
        int after;
    };
    for (const Case& c : {Case{3, 3, 4}, Case{2, 3, 3}, Case{1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.unlocked));
        // One session serves all the cases, so events from the previous one must go before the
        // exact comparison below.
        reports.clear();
        Level(c.level, c.unlocked);
        ASSERT_TRUE(loaded);
        ui().ShowComplete();
        EXPECT_EQ(PrefsManager::GetLevelLocking(), c.after);
        EXPECT_EQ(reports,
                  std::vector<std::string>{"complete challange " + std::to_string(c.level)});
        EXPECT_TRUE(Shown("HUD/Complete/Window/LevelTitle"));
        // Levels and missions share the window but have separate button groups, and only the one
        // for the current mode may show.
        EXPECT_TRUE(Shown("HUD/Complete/Window/LevelButtons/Next"));
        EXPECT_FALSE(Shown("HUD/Complete/Window/Buttons"));
        EXPECT_FALSE(Shown("HUD/Complete/LevelWindow"));
        EXPECT_FALSE(Shown("HUD/TpsControle"));
        EXPECT_FALSE(timer().StartTimer);
    }
}

TEST_F(EndScreensTest, TheSnowAndDesertSeriesGetTheLevelPanelWithItsOwnUnlock) {
    PrefsManager::SetGameMode("challange");
    // Level mode 2 uses the desert unlock counter, which is separate from the one for mode 0; it
    // goes from 4 to 5 here.
    PrefsManager::SetLevelMode(2);
    PrefsManager::SetCurrentLevel(4);
    PrefsManager::SetDesertLevelLocking(4);
    PrefsManager::SetCoinsValue(300);
    Load();
    ASSERT_TRUE(loaded);
    ui().ShowComplete();
    EXPECT_TRUE(Shown("HUD/Complete/LevelWindow"));
    EXPECT_FALSE(Shown("HUD/Complete/Window"));
    EXPECT_EQ(PrefsManager::GetDesertLevelLocking(), 5);
    EXPECT_EQ(TextOf("HUD/Complete/LevelWindow/Coins/Value"), "300");
    // Running on for two seconds gives a delayed payment time to show up before the coins are
    // compared. An empty result means the run had no errors.
    EXPECT_EQ(session.RunGameSeconds(2.0), "");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 300);  // the level panel pays nothing itself
}

TEST_F(EndScreensTest, AFreeModeCompleteEndsTheMissionAndSendsNoProgressionEvent) {
    Free(1);
    ASSERT_TRUE(loaded);
    RunMission();
    ASSERT_TRUE(missions().missionon);
    ASSERT_TRUE(Shown("HUD/MissionTimer/ExitMission"));
    // Read after the mission has started, so the difference below is the completion reward alone.
    const int coins = PrefsManager::GetCoinsValue();

    ui().ShowComplete();
    ui().ShowComplete();  // a mission ending twice over still pays once
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(missions().missionon);
    EXPECT_FALSE(Shown("Missions/Mission1"));
    EXPECT_TRUE(Shown("HUD/Complete/Window/MissionTitle"));
    EXPECT_TRUE(Shown("HUD/Complete/Window/Buttons/Continue"));
    EXPECT_FALSE(Shown("HUD/Complete/Window/LevelButtons"));
    EXPECT_FALSE(Shown("HUD/MissionTimer"));
    EXPECT_FALSE(Shown("HUD/Checkpointbar"));
    // Paid once, at once: mission 1's reward.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), coins + 500);
    // Lets the counters on the screen run to their end; the stored coins must not move again while
    // they do.
    EXPECT_EQ(session.RunGameSeconds(2.0), "");
    EXPECT_EQ(TextOf("HUD/Complete/Window/Reward/Value"), "500");
    EXPECT_EQ(TextOf("HUD/Complete/Window/Balance/Value"),
              ZVK_MoneyCounter::FormatN0(PrefsManager::GetCoinsValue()));
    EXPECT_EQ(PrefsManager::GetCoinsValue(), coins + 500);
}

// --- fail ---

TEST_F(EndScreensTest, FailingSendsAFailEventInEveryModeAndOpensTheScreenOnce) {
    // Level and mission numbers are both set in either mode. The report carries the current level,
    // 2, even in free mode where mission 0 is being played.
    for (const char* mode : {"free", "challange"}) {
        SCOPED_TRACE(mode);
        reports.clear();
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetCurrentLevel(2);
        PrefsManager::SetCurrentMission(0);
        Load();
        ASSERT_TRUE(loaded);
        if (PrefsManager::IsFreeMode()) RunMission();
        // Restarts the clock with half a second, replacing the mission's 60, so that it runs out
        // within the next three seconds. The time left after that would reveal a second report.
        timer().UpdateTimer(0.5f);
        EXPECT_EQ(session.RunGameSeconds(3.0), "");
        EXPECT_EQ(reports, std::vector<std::string>{std::string("fail ") + mode + " 2"});
        EXPECT_TRUE(Shown("HUD/Fail"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(Shown("HUD/MissionTimer"));
        EXPECT_FALSE(missions().missionon);
        // Continue belongs to free mode and the level restart button to levels, so exactly one of
        // the two is visible in each pass.
        EXPECT_EQ(Shown("HUD/Fail/Window/Buttons/Continue"), PrefsManager::IsFreeMode());
        EXPECT_EQ(Shown("HUD/Fail/Window/LevelButtons/Restart"), !PrefsManager::IsFreeMode());
    }
}

// --- continue and restart ---

TEST_F(EndScreensTest, ContinueMovesOnByOneMissionAndGivesTheWorldBack) {
    Free(0);
    ASSERT_TRUE(loaded);
    RunMission();
    // Confirms that the mission really cleared the world; otherwise finding these objects back
    // after Continue would prove nothing.
    ASSERT_FALSE(Shown("Parked"));
    ASSERT_FALSE(Shown("StartZones"));
    ui().ShowComplete();

    Tap("HUD/Complete/Window/Buttons/Continue");
    EXPECT_TRUE(Shown("AdBreakCanvas/AdBrakepanel"));
    // The advert panel stays up for about a second of real time. The interstitial, the step from
    // mission 0 to 1 and the return of the world are all checked once it has closed.
    session.RunRealSeconds(1.1);
    EXPECT_EQ(ads->Count("showInterstitialAD"), 1);
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 1);
    EXPECT_FALSE(Shown("HUD/Complete"));
    EXPECT_FALSE(Shown("AdBreakCanvas/AdBrakepanel"));
    for (const char* path : {"Car", "Parked", "StartZones", "Traffic/Cars", "HUD/TpsControle"})
        EXPECT_TRUE(Shown(path)) << path;
    EXPECT_TRUE(Object("Managers").GetComponent<CarActivatorManager>()->enabled());
    EXPECT_FALSE(Shown("HUD/Checkpointbar"));
    // A late second callback would move the mission number on again, so it is checked once more
    // after a further three seconds.
    session.RunRealSeconds(3.0);
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 1);
}

TEST_F(EndScreensTest, RestartingARunningMissionKeepsItsNumberWhileAfterItsEndTheSceneReloads) {
    Free(1);
    ASSERT_TRUE(loaded);
    RunMission();
    // While it runs (the water hazard): the mission loading screen, the same mission.
    ui().Restart();
    EXPECT_TRUE(Shown("HUD/LoadingMission"));
    EXPECT_FALSE(Shown("Missions/Mission1"));
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 1);
    EXPECT_EQ(Scene(), "ZVK_GamePlay");
    const int loads = Loads();

    // After its fail screen the restart button reloads the scene, same mission number.
    Object("HUD/LoadingMission").SetActive(false);
    missions().AcceptMissionformission();
    ui().ShowFail();
    Tap("HUD/Fail/Window/Buttons/Restart");
    EXPECT_TRUE(Shown("LoadingCanvas/Loading"));
    session.RunRealSeconds(1.5);
    // The name is the same before and after, so the load counter is what proves the reload.
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(Scene(), "ZVK_GamePlay");
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 1);
}

// --- next and home ---

TEST_F(EndScreensTest, NextLoadsTheNextLevelAndFromTheLastOneTheMainMenu) {
    // The level finished and the scene its Next button leads to. With 21 entries, 19 moves to 20,
    // which still exists, while 20 moves to 21, which is past the end and leads to the menu.
    struct Case {
        int level;
        const char* scene;
    };
    // The shipped HUD counts the levels 1 to 20 and the empty entry 0.
    for (const Case& c : {Case{19, "ZVK_GamePlay"}, Case{20, "ZVK_MainMenu"}}) {
        SCOPED_TRACE(c.level);
        Level(c.level, c.level);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(ui().TotalLevels, 21);
        ui().ShowComplete();
        Tap("HUD/Complete/Window/LevelButtons/Next");
        // The number moves on even after the last level, to 21.
        EXPECT_EQ(PrefsManager::GetCurrentLevel(), c.level + 1);
        session.RunRealSeconds(1.5);
        EXPECT_EQ(Scene(), c.scene);
    }
}

TEST_F(EndScreensTest, TheAdvertAfterLeavingComesThreeSecondsLaterOnlyIfTheSceneStayed) {
    // The second pass leaves the menu out of the build order, so Home is refused and the gameplay
    // scene stays to show the advert.
    for (bool menuLoads : {true, false}) {
        SCOPED_TRACE(menuLoads);
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(0);
        Load(menuLoads);
        ASSERT_TRUE(loaded);
        ui().ShowFail();
        // The recorder lives through both passes, so only the change from this count is
        // meaningful.
        const int shows = ads->Count("showInterstitialAD");
        Tap("HUD/Fail/Window/LevelButtons/Home");
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
        // 2.9 s stops just short of the three-second delay and the 0.2 s below passes it.
        EXPECT_EQ(session.RunGameSeconds(2.9), "");
        EXPECT_EQ(Scene(), menuLoads ? "ZVK_MainMenu" : "ZVK_GamePlay");
        if (!menuLoads) {
            EXPECT_FALSE(Shown("AdBreakCanvas/AdBrakepanel"));
        }
        EXPECT_EQ(session.RunGameSeconds(0.2), "");
        if (menuLoads) {
            // The panel went away with its scene, so it must not be found at all, rather than
            // merely be hidden.
            EXPECT_EQ(session.FindObject("AdBreakCanvas/AdBrakepanel"), nullptr);
            // Longer than the panel's wait of about a second, so an advert that had survived the
            // scene change would have been counted by now.
            session.RunRealSeconds(1.1);
            EXPECT_EQ(ads->Count("showInterstitialAD"), shows);
        } else {
            EXPECT_TRUE(Shown("AdBreakCanvas/AdBrakepanel"));
            EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        }
    }
}

// --- exit mission ---

TEST_F(EndScreensTest, TheExitDialogHoldsTheGameUntilNoOrYes) {
    Free(1);
    ASSERT_TRUE(loaded);
    RunMission();
    const int coins = PrefsManager::GetCoinsValue();

    Tap("HUD/MissionTimer/ExitMission");
    EXPECT_TRUE(Shown("HUD/ExitMissionDialog"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Shown("HUD/TpsControle"));
    const float remaining = timer().timeToCompleteLevel;
    // Real time is used because game time stands still at scale 0. The mission clock must not lose
    // anything meanwhile.
    session.RunRealSeconds(2.0);
    EXPECT_FLOAT_EQ(timer().timeToCompleteLevel, remaining);

    // Escape answers No.
    auto& input = session.world().Service<engine::InputState>();
    // Press and release each get their own frame, so the game sees one complete key stroke and the
    // key is not still held for the later steps.
    input.PressKey(engine::KeyCode::Escape);
    session.RunFrames(1);
    input.ReleaseKey(engine::KeyCode::Escape);
    session.RunFrames(1);
    EXPECT_FALSE(Shown("HUD/ExitMissionDialog"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Shown("HUD/TpsControle"));
    EXPECT_TRUE(Shown("HUD/MissionTimer/ExitMission"));
    EXPECT_TRUE(missions().missionon);

    Tap("HUD/MissionTimer/ExitMission");
    Tap("HUD/ExitMissionDialog/Window/YesButton");
    EXPECT_FALSE(Shown("HUD/ExitMissionDialog"));
    EXPECT_TRUE(Shown("AdBreakCanvas/AdBrakepanel"));
    // Also real time: the advert wait has to finish although the dialog had stopped the game.
    session.RunRealSeconds(1.1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(missions().missionon);
    EXPECT_FALSE(timer().StartTimer);
    EXPECT_FALSE(Shown("Missions/Mission1"));
    EXPECT_FALSE(Shown("HUD/MissionTimer"));
    EXPECT_FALSE(Shown("HUD/Checkpointbar"));
    EXPECT_TRUE(Shown("HUD/TpsControle"));
    for (const char* path : {"Parked", "StartZones", "Traffic/Cars"})
        EXPECT_TRUE(Shown(path)) << path;
    // Giving up is neither a completion nor a failure: the mission number stays at 1, no coins are
    // paid and no progression end is reported.
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 1);
    EXPECT_EQ(PrefsManager::GetCoinsValue(), coins);
    EXPECT_TRUE(reports.empty());
}

TEST_F(EndScreensTest, TheExitButtonShowsOnlyWithAFreeModeMissionsTimer) {
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(0);
    Load();
    ASSERT_TRUE(loaded);
    // Starts the clock directly in a level, so the timer bar is visible and only the game mode can
    // be what hides the exit button.
    timer().UpdateTimer(30.0f);
    EXPECT_TRUE(Shown("HUD/MissionTimer"));
    EXPECT_FALSE(Shown("HUD/MissionTimer/ExitMission"));
}

}  // namespace

namespace {

// The shipped gameplay scene: every completion pays once, through the complete screen's
// counter, from the level manager's reward table.
class EndScreensContentTest : public ::testing::Test {
  protected:
    // Sets no build order of its own, so the name leads to the full gameplay scene. The level must
    // be stored before loading, because the managers read it when they start.
    void LoadLevel(int level) {
        PrefsManager::SetGameMode("challange");
        PrefsManager::SetLevelMode(0);
        PrefsManager::SetCurrentLevel(level);
        ASSERT_TRUE(session.LoadScene("ZVK_GamePlay"))
            << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(2);
    }
    app::HeadlessSession session;
};

TEST_F(EndScreensContentTest, CompletingALevelPaysItsRewardExactlyOnce) {
    PrefsManager::SetCoinsValue(100);
    LoadLevel(1);
    const ZVK_LevelManager& levels = *ZVK_LevelManager::instace;
    // Goes in through the level manager, as a finished level does, so a payment made there on top
    // of the screen's own would show in the total.
    ZVK_LevelManager::instace->TaskCompleted();
    EXPECT_TRUE(session.FindObject("HUD/Complete/Window")->activeInHierarchy());
    EXPECT_EQ(session.RunGameSeconds(3.0), "");
    // The balance grows by the table entry for the level and by the level manager's
    // `coinsCounter`. The reward text below shows the table entry alone.
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + levels.Reward[1] + levels.coinsCounter);
    EXPECT_EQ(
        session.FindObject("HUD/Complete/Window/Reward/Value")->GetComponent<engine::Text>()->text,
        ZVK_MoneyCounter::FormatN0(levels.Reward[1]));
}

// Levels index the tables directly, with entry 0 left empty, so matching sizes cover the highest
// level. Missions count from 0, so a table of `TotalMisson` entries reaches the last one. The
// final loop includes inactive objects, since missions wait switched off.
TEST_F(EndScreensContentTest, EveryLevelAndMissionHasARewardAndNoneIsPaidTwice) {
    LoadLevel(1);
    const ZVK_LevelManager& levels = *ZVK_LevelManager::instace;
    // Converted once to int, so that the comparisons with the int counts do not mix signed and
    // unsigned values.
    const int reward = static_cast<int>(levels.Reward.size());
    EXPECT_EQ(ZVK_UiManager::instance->TotalLevels, static_cast<int>(levels.Levels.size()))
        << "HUD's ZVK_UiManager.TotalLevels should count the level manager's Levels";
    EXPECT_GE(reward, static_cast<int>(levels.Levels.size()))
        << "ZVK_LevelManager.Reward needs an entry for every level";
    if (const ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance) {
        EXPECT_GE(reward, missions->TotalMisson)
            << "ZVK_LevelManager.Reward needs an entry for every mission";
    }
    // The complete screen pays the reward table; a reward on the level or mission as well
    // would pay the player twice.
    for (const _LevelProperties_Old* finish :
         session.world().FindObjectsOfType<_LevelProperties_Old>(true))
        EXPECT_EQ(finish->LevelReward, 0) << finish->gameObject().Path();
}

}  // namespace
