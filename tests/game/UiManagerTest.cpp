/*
 * Loads a small scene around the real HUD fragment, presses its buttons or calls ZVK_UiManager
 * directly, and reads back the outcome: visible objects, stored preferences, time scale, sound and
 * recorded advert calls. Every test builds its own HudRig, and tests that loop over cases build a
 * fresh one per case, so no state leaks between cases. Values the HUD reads while it starts go in
 * through the rig's callback, and anything else is set after the load. Waits come in two kinds:
 * game seconds for timers that follow the time scale, real seconds for advert breaks, which go on
 * while the game is paused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/QualitySettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/vehicles/CarActivatorManager.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/ContentText.h"
#include "tests/support/RecordingAds.h"

using engine::GameObject;

namespace {

using testing_support::FragmentObjects;

// The managers and world bits the HUD talks to: a level manager with its HUD references and
// cars, the walking/driving switch, a walking character, a chase camera with its listener and
// the parked-car activator, the full-screen map the minimap opens.
const char* kStubs = R"(
  {"name": "Switching", "children": [{"name": "BigMapCanvas", "children": [
    {"name": "BigMap", "active": false, "children": [
      {"name": "Picture", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]}]}]},
  {"name": "Player", "components": [{"type": "ThirdPersonController"}]},
  {"name": "Car", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
  {"name": "Parked", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
  {"name": "VehicleCamera", "components": [{"type": "CarCamera"}],
   "children": [{"name": "Lens", "components": [{"type": "AudioListener"}]}]},
  {"name": "Managers", "components": [
    {"type": "ZVK_LevelManager", "fields": {
      "Chracters": [{"ref": "Player"}], "Players": [{"ref": "Car"}],
      "AllCars": [{"ref": "Car"}, {"ref": "Parked"}],
      "coinBar": {"ref": "HUD/CoinBar"}, "NavigationCanvas": {"ref": "HUD/NavigationCanvas"},
      "vehicleCamera": {"ref": "VehicleCamera"}}},
    {"type": "ZVK_GameManager"},
    {"type": "CarActivatorManager"}]}
)";

// A headless session with the HUD scene loaded, plus shortcuts to the objects the tests read.
// `ads` points to a component inside the session's world, so it is usable just as long as the rig
// lives. Tests assert `loaded` before they touch the HUD, because the accessors below rely on
// objects that the scene creates.
struct HudRig {
    // Preferences that must be in place before the scene starts go in `before`.
    template <class Before>
    explicit HudRig(Before before) {
        // The sound scene gets its own load and a frame before the HUD scene, so the sound side is
        // already running when the HUD activates.
        EXPECT_TRUE(session.LoadSceneText(
            testing_support::ReadSceneText("common/soundmanager.json"), "sound.json"));
        GameObject& adsObject = session.world().CreateObject("Ads");
        ads = &adsObject.AddComponent<RecordingAds>();
        // The HUD scene is loaded over the current one. Without this the recorder would be
        // destroyed with the old scene, and the advert calls made during activation would be lost.
        session.world().DontDestroyOnLoad(adsObject);
        session.RunFrames(1);
        // Runs when the session already exists but the HUD does not, so the preferences written
        // here are the ones that activation reads.
        before();
        // Each piece is a run of JSON objects without enclosing brackets, so plain commas join
        // them into one array. They have to share a scene because the stubs refer to objects of
        // the HUD fragment, such as HUD/CoinBar.
        const std::string scene = "{\"objects\": [" + FragmentObjects("common/loading.json") + "," +
                                  FragmentObjects("gameplay/hud.json") + "," + kStubs + "]}";
        loaded = session.LoadSceneText(scene, "hud-test.json");
        // A constructor cannot use the ASSERT macros, since they return from the function. The
        // result is kept in `loaded` and the test itself stops on it.
        EXPECT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
        // Timers started by the scene are already a frame old when a test begins, so timing checks
        // leave a margin on both sides of the limit instead of testing it exactly.
        session.RunFrames(1);
    }
    HudRig() : HudRig([] {}) {}

    // Looked up on every call, not cached, and dereferenced unchecked, so it needs a loaded scene.
    ZVK_UiManager& ui() { return *ZVK_UiManager::instance; }
    ZVK_GameManager& game() { return *ZVK_GameManager::Instance; }
    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    // Looks at the whole parent chain: an active child of a hidden panel counts as not shown.
    // Tests that want an object's own switch while its panel is closed read activeSelf instead.
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    // A mission timer (not counting) whose display is `path`.
    void UseTimer(const std::string& path) {
        auto& timer = Object("Managers").AddComponent<ZVK_TimeController>();
        timer.SetEnabled(false);
        timer.TimerObject = &Object(path);
    }
    // The speed is how the tests see whether the walker is frozen: 0 while the HUD is hidden, 2
    // when the player may move.
    float WalkingSpeed() {
        return Object("Player").GetComponent<ThirdPersonController>()->MoveSpeed;
    }
    engine::AudioListener& listener() {
        return *Object("VehicleCamera/Lens").GetComponent<engine::AudioListener>();
    }
    // Changes the player's state without refreshing the HUD. The driving controls appear after the
    // next ShowGamePlay or resume, so call this before the step under test.
    void Drive() {
        game().TpsStatus = PlayerStatus::CarDriving;
        game().CurrentCar = &Object("Car");
    }
    // Success is an empty string; any other answer fails the test and is printed with the path.
    // Buttons inside closed panels need their panel activated first.
    void Tap(const std::string& path) { EXPECT_EQ(session.Tap(path), "") << path; }
    // Counts click sounds in the whole play log, including those from start-up, so tests compare
    // against a count taken just before the action. The comparison adds 1 for a match and 0
    // otherwise.
    int Clicks() {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == GameSounds::kClick;
        return n;
    }

    app::HeadlessSession session;
    RecordingAds* ads = nullptr;
    bool loaded = false;
};

// --- start-up ---

TEST(UiManagerTest, StartingTheSceneResetsTheMenuEntryAndHidesTheFadeAfterThreeSeconds) {
    // Starts from 2 so that the 0 read back must have been written by the start-up.
    HudRig rig([] { PrefsManager::SetMoveFromChracterSlection(2); });
    ASSERT_TRUE(rig.loaded);
    EXPECT_EQ(PrefsManager::GetMoveFromChracterSlection(), 0.0f);
    EXPECT_TRUE(rig.Shown("HUD/Fadeimage"));
    // 2.9 s and then 0.2 s more put the two checks at 2.9 and 3.1, on either side of the
    // three-second limit.
    EXPECT_EQ(rig.session.RunGameSeconds(2.9), "");
    EXPECT_TRUE(rig.Shown("HUD/Fadeimage"));
    EXPECT_EQ(rig.session.RunGameSeconds(0.2), "");
    EXPECT_FALSE(rig.Shown("HUD/Fadeimage"));
}

// The flag affects just the interstitial request: 1 gives one load and 5 gives none, while the
// banner calls are the same for both.
TEST(UiManagerTest, ActivationShowsBothBannersAndAsksForAnInterstitialUnlessTheFlagIsFive) {
    for (int flag : {1, 5}) {
        SCOPED_TRACE(flag);
        HudRig rig([flag] { PrefsManager::SetInterInt(flag); });
        ASSERT_TRUE(rig.loaded);
        EXPECT_EQ(rig.ads->Count("showBanner1"), 1);
        EXPECT_EQ(rig.ads->Count("showBanner2"), 1);
        EXPECT_EQ(rig.ads->Count("hideBigBanner"), 1);
        EXPECT_EQ(rig.ads->Count("loadInterstitialAD"), flag == 5 ? 0 : 1);
    }
}

TEST(UiManagerTest, ActivationReportsTheProgressionStartWithModeAndLevel) {
    // Analytics has to be initialised inside the callback, because the start event is sent while
    // the HUD activates. Mode "free" and level 4 then give the single text "start:free:4".
    HudRig rig([] {
        ProgressAnalytics::Initialize();
        PrefsManager::SetGameMode("free");
        PrefsManager::SetCurrentLevel(4);
    });
    ASSERT_TRUE(rig.loaded);
    EXPECT_EQ(ProgressionTexts(rig.session.world()), std::vector<std::string>{"start:free:4"});
}

TEST(UiManagerTest, ActivationShowsTheToggleButtonsOfTheStoredSoundAndMusic) {
    for (float stored : {0.0f, 1.0f}) {
        SCOPED_TRACE(stored);
        HudRig rig([stored] {
            PrefsManager::SetSound(stored);
            PrefsManager::SetMusic(stored);
        });
        ASSERT_TRUE(rig.loaded);
        // The pause panel is still closed here, so the buttons' own active flags are compared.
        // Shown would be false for both buttons of a pair.
        const std::string row = "HUD/Pause/Window/";
        EXPECT_EQ(rig.Object(row + "Sound/SoundOn").activeSelf(), stored != 0.0f);
        EXPECT_EQ(rig.Object(row + "Sound/SoundOff").activeSelf(), stored == 0.0f);
        EXPECT_EQ(rig.Object(row + "Music/MusicOn").activeSelf(), stored != 0.0f);
        EXPECT_EQ(rig.Object(row + "Music/MusicOff").activeSelf(), stored == 0.0f);
    }
}

TEST(UiManagerTest, InFreeModeActivationHidesTheCheckpointBarAndCutScene) {
    HudRig rig([] { PrefsManager::SetGameMode("free"); });
    ASSERT_TRUE(rig.loaded);
    // The load has already hidden both objects once. Turning them on by hand and then switching
    // the manager's object off and on makes activation run again with something to hide.
    rig.Object("HUD/Checkpointbar").SetActive(true);
    rig.Object("HUD/CutScene").SetActive(true);
    rig.ui().gameObject().SetActive(false);
    rig.ui().gameObject().SetActive(true);
    EXPECT_FALSE(rig.Object("HUD/Checkpointbar").activeSelf());
    EXPECT_FALSE(rig.Object("HUD/CutScene").activeSelf());
}

// --- HUD ---

TEST(UiManagerTest, ShowGamePlayShowsTheControlsOfThePlayerStateAndLetsThePlayerWalk) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    // Hiding the HUD and slowing time first makes sure that every value checked below was set by
    // ShowGamePlay and not left over from the load.
    rig.ui().HideGamePlay();
    engine::Time::SetTimeScale(0.1f);

    rig.ui().ShowGamePlay();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(rig.WalkingSpeed(), 2.0f);
    EXPECT_TRUE(rig.Shown("HUD/TpsControle"));
    EXPECT_FALSE(rig.Shown("HUD/controls"));
    for (const char* path : {"HUD/Map", "HUD/NavigationCanvas", "HUD/CoinBar"})
        EXPECT_TRUE(rig.Shown(path)) << path;

    rig.Drive();
    auto* group = rig.Object("HUD/controls").GetComponent<engine::CanvasGroup>();
    // An active group with a low alpha would still look faded, so ShowGamePlay has to restore the
    // alpha as well as activate the controls.
    group->alpha = 0.2f;
    rig.ui().ShowGamePlay();
    EXPECT_TRUE(rig.Shown("HUD/controls"));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_FALSE(rig.Shown("HUD/TpsControle"));
}

TEST(UiManagerTest, HideGamePlayHidesTheHudAndFreezesTheWalkerButKeepsTheTimeScale) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.UseTimer("HUD/displayText");
    // The bar is switched on first; otherwise its check below could pass without HideGamePlay
    // doing anything.
    rig.Object("HUD/Checkpointbar").SetActive(true);
    // 0.5 is neither the paused nor the normal scale, so a write of 0 or 1 by HideGamePlay would
    // be noticed.
    engine::Time::SetTimeScale(0.5f);

    rig.ui().HideGamePlay();
    EXPECT_FLOAT_EQ(rig.WalkingSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    for (const char* path : {"HUD/controls", "HUD/Map", "HUD/TpsControle", "HUD/NavigationCanvas",
                             "HUD/CoinBar", "HUD/Checkpointbar", "HUD/displayText"})
        EXPECT_FALSE(rig.Shown(path)) << path;
}

TEST(UiManagerTest, ShowGamePlayShowsTimerAndCheckpointsOnlyWhileAMissionOrLevelRuns) {
    // In free mode the result follows `missionOn` and ignores the level fields. In the other mode
    // it needs level mode 0 and a loaded level: the third case has both and shows, the fourth
    // lacks the level, and the fifth has level mode 1.
    struct Case {
        const char* mode;
        bool missionOn;
        int levelMode;
        bool levelLoaded;
        bool shown;
    };
    for (const Case& c :
         {Case{"free", true, 1, false, true}, Case{"free", false, 0, true, false},
          Case{"challange", false, 0, true, true}, Case{"challange", true, 0, false, false},
          Case{"challange", true, 1, true, false}}) {
        SCOPED_TRACE(std::string(c.mode) + " mission " + std::to_string(c.missionOn) + " mode " +
                     std::to_string(c.levelMode) + " level " + std::to_string(c.levelLoaded));
        HudRig rig([&c] {
            PrefsManager::SetGameMode(c.mode);
            PrefsManager::SetLevelMode(c.levelMode);
        });
        ASSERT_TRUE(rig.loaded);
        // The mission and level objects are added after the load, so the HUD's activation ran
        // without them. ShowGamePlay has to look at the state as it is when called.
        rig.Object("Managers").AddComponent<ZVK_OpenWorldManager>().missionon = c.missionOn;
        rig.UseTimer("HUD/displayText");
        // Both displays start hidden, so a visible one can have been turned on by ShowGamePlay
        // alone.
        rig.Object("HUD/displayText").SetActive(false);
        rig.Object("HUD/Checkpointbar").SetActive(false);
        auto& level = rig.Object("Managers").AddComponent<_LevelProperties_Old>();
        // Overwrites whatever the level manager chose at start-up; null stands for no level
        // loaded.
        ZVK_LevelManager::instace->currentZvkLevelProperties = c.levelLoaded ? &level : nullptr;

        rig.ui().ShowGamePlay();
        EXPECT_EQ(rig.Shown("HUD/Checkpointbar"), c.shown);
        EXPECT_EQ(rig.Shown("HUD/displayText"), c.shown);
    }
}

// --- pause ---

TEST(UiManagerTest, PauseClicksRunsAnAdvertBreakThenStopsTimeAndSound) {
    for (int flag : {1, 5}) {
        SCOPED_TRACE(flag);
        HudRig rig;
        ASSERT_TRUE(rig.loaded);
        // Set after the load so that activation has done its own advert request already. The
        // baseline counts below then isolate what the pause button causes.
        PrefsManager::SetInterInt(flag);
        const int loadsBefore = rig.ads->Count("loadInterstitialAD");
        const int clicksBefore = rig.Clicks();

        rig.Tap("HUD/PauseButton");
        EXPECT_EQ(rig.Clicks(), clicksBefore + 1);
        // The tap opens the advert panel at once, while the pause panel has to wait for the break
        // to end.
        EXPECT_TRUE(rig.Shown("AdBreakCanvas/AdBrakepanel"));
        EXPECT_FALSE(rig.Shown("HUD/Pause"));
        // The break lasts about one second of real time, and 1.05 s passes its end. Afterwards the
        // advert has been shown and the panels have swapped, whichever flag was stored.
        rig.session.RunRealSeconds(1.05);
        EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 1);
        EXPECT_EQ(PrefsManager::GetInterInt(), 1);  // a show always writes 1
        EXPECT_FALSE(rig.Shown("AdBreakCanvas/AdBrakepanel"));
        EXPECT_TRUE(rig.Shown("HUD/Pause"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
        // Pausing silences in two ways, through the global volume and through the camera's
        // listener component, so resuming has to undo both.
        EXPECT_FALSE(rig.listener().enabled());
        EXPECT_FALSE(rig.Shown("HUD/TpsControle"));
        EXPECT_FLOAT_EQ(rig.WalkingSpeed(), 0.0f);

        // The reload waits 2 s of real time while the game stands still.
        rig.session.RunRealSeconds(1.9);
        EXPECT_EQ(rig.ads->Count("loadInterstitialAD"), loadsBefore);
        // Counted from the tap, the checks fall at 2.95 s and 3.15 s, on either side of one second
        // of break plus two of waiting. Game seconds would not work here because the time scale is
        // 0.
        rig.session.RunRealSeconds(0.2);
        EXPECT_EQ(rig.ads->Count("loadInterstitialAD"), loadsBefore + 1);
    }
}

TEST(UiManagerTest, ResumeRestoresTimeSoundListenerAndTheHudOfThePlayerState) {
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving);
        HudRig rig;
        ASSERT_TRUE(rig.loaded);
        // The state must be set before the pause, since resuming picks the controls from it:
        // HUD/controls when driving, HUD/TpsControle when walking. The walking speed comes back to
        // 2 in both cases.
        if (driving) rig.Drive();
        rig.Tap("HUD/PauseButton");
        rig.session.RunRealSeconds(1.1);
        ASSERT_TRUE(rig.Shown("HUD/Pause"));

        rig.Tap("HUD/Pause/Window/ResumeButton");
        EXPECT_FALSE(rig.Shown("HUD/Pause"));
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
        EXPECT_TRUE(rig.listener().enabled());
        EXPECT_EQ(rig.Shown("HUD/controls"), driving);
        EXPECT_EQ(rig.Shown("HUD/TpsControle"), !driving);
        EXPECT_FLOAT_EQ(rig.WalkingSpeed(), 2.0f);
    }
}

// --- objective ---

TEST(UiManagerTest, ShowObjectiveWritesTheStatementAndHidesThePanelByMode) {
    // `panelStays` means that a panel already open is left open, not that ShowObjective opens it.
    // Free mode and level mode 1 close it, level modes 0 and 2 keep it, and the text is written in
    // all four cases.
    struct Case {
        const char* mode;
        int levelMode;
        bool panelStays;
    };
    for (const Case& c : {Case{"free", 0, false}, Case{"challange", 1, false},
                          Case{"challange", 0, true}, Case{"challange", 2, true}}) {
        SCOPED_TRACE(std::string(c.mode) + std::to_string(c.levelMode));
        HudRig rig([&c] {
            PrefsManager::SetGameMode(c.mode);
            PrefsManager::SetLevelMode(c.levelMode);
        });
        ASSERT_TRUE(rig.loaded);
        rig.Object("HUD/ObjectivePannel").SetActive(true);
        rig.ui().ShowObjective("Fetch the ball");
        EXPECT_EQ(rig.Object("HUD/ObjectivePannel/Window/ObjectiveText")
                      .GetComponent<engine::Text>()
                      ->text,
                  "Fetch the ball");
        EXPECT_EQ(rig.Shown("HUD/ObjectivePannel"), c.panelStays);
    }
}

TEST(UiManagerTest, TheObjectivePanelsButtonClosesItAndShowsTheHud) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    // The HUD is hidden beforehand, so seeing the walking controls afterwards proves that the
    // button brought them back.
    rig.ui().HideGamePlay();
    rig.Object("HUD/ObjectivePannel").SetActive(true);
    rig.Tap("HUD/ObjectivePannel/Window/OkButton");
    EXPECT_FALSE(rig.Shown("HUD/ObjectivePannel"));
    EXPECT_TRUE(rig.Shown("HUD/TpsControle"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// --- settings ---

TEST(UiManagerTest, QualityButtonsStoreTheChoiceSetTheEngineLevelAndMarkTheButton) {
    // The numbers run from best to lowest: High is 0, Med is 1 and Low is 2. The same number goes
    // into the preference and the engine's quality level, so changing one scale means changing the
    // other.
    struct Case {
        const char* button;
        int value;
        const char* mark;
    };
    const std::string row = "HUD/Pause/Window/Quality/";
    for (const Case& c : {Case{"LowButton", 2, "LowButton"}, Case{"MedButton", 1, "MedButton"},
                          Case{"HighButton", 0, "HighButton"}}) {
        SCOPED_TRACE(c.button);
        HudRig rig;
        ASSERT_TRUE(rig.loaded);
        // Opens the panel directly instead of through the pause button, which would start an
        // advert break and add a click of its own.
        rig.Object("HUD/Pause").SetActive(true);
        const int clicks = rig.Clicks();
        rig.Tap(row + c.button);
        EXPECT_EQ(PrefsManager::GetGameQuality(), c.value);
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.value);
        // Checks all three marks, since choosing one button must also clear the mark of the
        // others.
        for (const char* button : {"LowButton", "MedButton", "HighButton"})
            EXPECT_EQ(rig.Object(row + button + "/Mark").activeSelf(),
                      std::string(button) == c.mark)
                << button;
        EXPECT_EQ(rig.Clicks(), clicks + 1);
    }
}

TEST(UiManagerTest, AnUnknownQualityIsStoredButChangesNothingElseAndIsStartSilencesIt) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    // Sets a known valid level, 1, while sounds are still allowed. After the call with 7 the
    // preference holds 7, but the engine level and the Med mark still show 1.
    rig.ui().SetGraphicQuality(1);
    rig.ui().isStart = true;
    // Counted after the first call, so the comparison covers just the call made with isStart set.
    const int clicks = rig.Clicks();
    rig.ui().SetGraphicQuality(7);
    EXPECT_EQ(PrefsManager::GetGameQuality(), 7);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(rig.Object("HUD/Pause/Window/Quality/MedButton/Mark").activeSelf());
    EXPECT_EQ(rig.Clicks(), clicks);
}

TEST(UiManagerTest, ControlButtonsStoreTheDrivingControlsAndMarkTheChoice) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.Object("HUD/Pause").SetActive(true);
    const std::string row = "HUD/Pause/Window/Controls/";
    rig.Tap(row + "TiltButton");
    EXPECT_EQ(PrefsManager::GetControlls(), 2);
    EXPECT_TRUE(rig.Object(row + "TiltButton/Mark").activeSelf());
    EXPECT_FALSE(rig.Object(row + "ArrowButton/Mark").activeSelf());
    // The second choice shows that the mark moves: Wheel gains it and Tilt, marked a moment ago,
    // loses it. The stored values are 2 for Tilt and 1 for Wheel.
    rig.Tap(row + "WheelButton");
    EXPECT_EQ(PrefsManager::GetControlls(), 1);
    EXPECT_TRUE(rig.Object(row + "WheelButton/Mark").activeSelf());
    EXPECT_FALSE(rig.Object(row + "TiltButton/Mark").activeSelf());
}

TEST(UiManagerTest, SoundAndMusicTogglesSwitchTheirSourcesPreferencesAndButtons) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.Object("HUD/Pause").SetActive(true);
    const std::string window = "HUD/Pause/Window/";
    engine::AudioSource& effects = *ZVK_SoundManager::FindEffectsSource();
    engine::AudioSource& music = *ZVK_SoundManager::FindMusicSource();

    // Each button shows the current state, so tapping SoundOn turns the sound off and puts
    // SoundOff in its place. The sequence relies on sound and music being on at the start,
    // otherwise SoundOn would not be there to tap.
    rig.Tap(window + "Sound/SoundOn");
    EXPECT_FALSE(effects.enabled());
    EXPECT_EQ(PrefsManager::GetSound(), 0.0f);
    EXPECT_FALSE(rig.Shown(window + "Sound/SoundOn"));
    rig.Tap(window + "Sound/SoundOff");
    EXPECT_TRUE(effects.enabled());
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_TRUE(rig.Shown(window + "Sound/SoundOn"));
    EXPECT_FALSE(rig.Shown(window + "Sound/SoundOff"));

    rig.Tap(window + "Music/MusicOn");
    EXPECT_FALSE(music.enabled());
    EXPECT_EQ(PrefsManager::GetMusic(), 0.0f);
    EXPECT_TRUE(rig.Shown(window + "Music/MusicOff"));
    rig.Tap(window + "Music/MusicOff");
    EXPECT_TRUE(music.enabled());
    EXPECT_EQ(PrefsManager::GetMusic(), 1.0f);
    EXPECT_TRUE(rig.Shown(window + "Music/MusicOn"));
}

TEST(UiManagerTest, TheVolumeSliderSetsLabelSoundPreferenceAndListenerVolume) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    auto* slider = rig.Object("HUD/Pause/Window/Volume/Slider").GetComponent<engine::Slider>();
    // The slider works in percent: 40 becomes the label "40%", is stored as 40 and gives a
    // listener volume of 0.4. It writes the same sound preference that the toggle sets to 0 or 1,
    // so its readers meet both ranges.
    slider->SetValue(40.0f);
    EXPECT_EQ(rig.Object("HUD/Pause/Window/Volume/Percentage").GetComponent<engine::Text>()->text,
              "40%");
    EXPECT_FLOAT_EQ(PrefsManager::GetSound(), 40.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.4f);
}

// --- fuel ---

TEST(UiManagerTest, FuelCostsOneThousandButNeedsMoreThanThatInTheBank) {
    // The comparison is strict: with 1000 coins nothing is taken and the error shows, while 1001
    // coins pay 1000 and leave 1. The prompt closes either way.
    struct Case {
        int coins;
        int left;
        bool error;
    };
    for (const Case& c : {Case{1000, 1000, true}, Case{1001, 1, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(c.coins);
        HudRig rig;
        ASSERT_TRUE(rig.loaded);
        PrefsManager::SetCoinsValue(c.coins);
        // An empty gauge is what opens the prompt that holds the pay button.
        rig.ui().FillFuelbar(0.0f);
        ASSERT_TRUE(rig.Shown("HUD/OutOfFuel"));
        rig.Tap("HUD/OutOfFuel/Window/PayButton");
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.left);
        EXPECT_FALSE(rig.Shown("HUD/OutOfFuel"));
        EXPECT_EQ(rig.Shown("HUD/error"), c.error);
        // Runs past the four seconds or so that the error message stays up; in the paid case it
        // was not shown to begin with.
        EXPECT_EQ(rig.session.RunGameSeconds(4.05), "");
        EXPECT_FALSE(rig.Shown("HUD/error"));
    }
}

TEST(UiManagerTest, TheFuelGaugeFollowsItsFillAndOnlyAnEmptyTankOpensThePrompt) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.Drive();
    rig.ui().ShowGamePlay();
    rig.ui().FillFuelbar(0.25f);
    EXPECT_FLOAT_EQ(rig.ui().fuelBar->fillAmount(), 0.25f);
    EXPECT_FALSE(rig.Shown("HUD/OutOfFuel"));
    // A fill below zero is treated as an empty tank, like the exact 0 used in the fuel price test,
    // whereas 0.25 leaves the prompt closed.
    rig.ui().FillFuelbar(-1.0f);
    EXPECT_TRUE(rig.Shown("HUD/OutOfFuel"));
    rig.ui().FullTankWithVideo();
    EXPECT_FALSE(rig.Shown("HUD/OutOfFuel"));
}

// --- rate-us ---

TEST(UiManagerTest, TheRateUsPromptOpensFiftySecondsInUnlessAlreadyRated) {
    for (float rated : {0.0f, 1.0f}) {
        SCOPED_TRACE(rated);
        HudRig rig([rated] { PrefsManager::SetRateUs(rated); });
        ASSERT_TRUE(rig.loaded);
        // The controls are made visible first, because opening the prompt hides them. The last
        // check uses this: they are gone when the prompt appeared and still there when the player
        // had already rated.
        rig.ui().ShowGamePlay();
        // 49.9 s and then 0.2 s more place the checks at 49.9 and 50.1, around the fifty-second
        // mark.
        EXPECT_EQ(rig.session.RunGameSeconds(49.9), "");
        EXPECT_FALSE(rig.Shown("HUD/rateusPanel"));
        EXPECT_EQ(rig.session.RunGameSeconds(0.2), "");
        EXPECT_EQ(rig.Shown("HUD/rateusPanel"), rated == 0.0f);
        EXPECT_EQ(rig.Shown("HUD/TpsControle"), rated != 0.0f);
    }
}

TEST(UiManagerTest, LaterOnTheRateUsPromptGivesTheHudBack) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    // Opens the prompt directly and so skips the fifty-second wait.
    rig.ui().OnrateUs();
    rig.Tap("HUD/rateusPanel/Window/LaterButton");
    EXPECT_FALSE(rig.Shown("HUD/rateusPanel"));
    EXPECT_TRUE(rig.Shown("HUD/TpsControle"));
}

// --- car panel ---

TEST(UiManagerTest, OpeningTheCarPanelRunsAnAdvertBreakSilencesAndStopsTheCar) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    ProgressAnalytics::Initialize();
    rig.Drive();
    auto* body = rig.Object("Car").GetComponent<engine::Rigidbody>();
    // Gives the car both linear and angular motion so that stopping either one alone would fail.
    // The stub body has gravity off, so a stopped car stays at exactly zero while more frames run.
    body->SetVelocity({5.0f, 0.0f, 3.0f});
    body->SetAngularVelocity({0.0f, 1.0f, 0.0f});
    const int loads = rig.ads->Count("loadInterstitialAD");

    rig.Tap("HUD/CarPanelButton");
    EXPECT_TRUE(rig.Shown("AdBreakCanvas/AdBrakepanel"));
    rig.session.RunRealSeconds(1.0);
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 1);
    EXPECT_TRUE(rig.Shown("HUD/CarPanel"));
    EXPECT_FALSE(rig.Shown("AdBreakCanvas/AdBrakepanel"));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(body->velocity().magnitude(), 0.0f);
    EXPECT_FLOAT_EQ(body->angularVelocity().magnitude(), 0.0f);
    // Comparing the whole list also proves that the break sent exactly one advert event.
    EXPECT_EQ(AdEventTexts(rig.session.world()),
              std::vector<std::string>{"reward_received/interstitial/Admob/Mobile_Open"});
    // About 2.05 s after the tap the next advert has been requested. This is a shorter wait than
    // for the pause button, which has made no request yet at 2.95 s.
    rig.session.RunRealSeconds(1.05);
    EXPECT_EQ(rig.ads->Count("loadInterstitialAD"), loads + 1);
}

TEST(UiManagerTest, ClosingTheCarPanelRunsAnAdvertBreakAndGivesTheSoundBackLast) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.ui().OnCarpanel();
    // Lets the break and the reload caused by opening the panel finish, so that they do not shift
    // the baselines taken next.
    rig.session.RunRealSeconds(2.1);
    const int shows = rig.ads->Count("showInterstitialAD");
    const int loads = rig.ads->Count("loadInterstitialAD");

    rig.Tap("HUD/CarPanel/Window/CloseButton");
    rig.session.RunRealSeconds(1.05);
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), shows + 1);
    EXPECT_FALSE(rig.Shown("HUD/CarPanel"));
    // The sound must still be off once the advert is over and the panel has closed. It is back by
    // the next check a second later, when the reload has been made too.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    rig.session.RunRealSeconds(1.0);
    EXPECT_EQ(rig.ads->Count("loadInterstitialAD"), loads + 1);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

// --- mission offer ---

TEST(UiManagerTest, AcceptRestartsTheMissionCountOnceItReachesTheNumberOfMissions) {
    // With five missions in total, a stored 4 is still valid and kept, while 5 and anything above
    // it start again from 0.
    struct Case {
        int stored;
        int after;
    };
    for (const Case& c : {Case{4, 4}, Case{5, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.stored);
        HudRig rig;
        ASSERT_TRUE(rig.loaded);
        auto& missions = rig.Object("Managers").AddComponent<ZVK_OpenWorldManager>();
        missions.TotalMisson = 5;
        // A plain object is enough here, since the test just checks that accepting switches it
        // off.
        missions.AllMissiontriggers = &rig.session.world().CreateObject("StartZones");
        PrefsManager::SetCurrentMission(c.stored);
        engine::Time::SetTimeScale(0.1f);
        rig.Object("HUD/MissIonPanel").SetActive(true);

        rig.Tap("HUD/MissIonPanel/Window/AcceptButton");
        EXPECT_EQ(PrefsManager::GetCurrentMission(), c.after);
        EXPECT_FALSE(missions.AllMissiontriggers->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(rig.Shown("HUD/MissIonPanel"));
        EXPECT_TRUE(rig.Shown("HUD/LoadingMission"));
        // The activator has to be off as well; while enabled it manages the parked cars that
        // accepting the mission clears away.
        EXPECT_FALSE(CarActivatorManager::insctance->enabled());
    }
}

TEST(UiManagerTest, AcceptLeavesOnlyThePlayersCarInTheWorld) {
    for (bool driving : {false, true}) {
        SCOPED_TRACE(driving);
        // Free mode: the level manager picks the chosen car, Car.
        HudRig rig([] { PrefsManager::SetGameMode("free"); });
        ASSERT_TRUE(rig.loaded);
        // Driving a parked car: that one stays, the chosen car goes.
        if (driving) {
            rig.game().TpsStatus = PlayerStatus::CarDriving;
            rig.game().CurrentCar = &rig.Object("Parked");
        }
        // Both cars are switched on first, so the one found inactive afterwards was removed by
        // AcceptCall and not by the scene's start-up.
        rig.Object("Car").SetActive(true);
        rig.Object("Parked").SetActive(true);
        rig.ui().AcceptCall();
        EXPECT_EQ(rig.Object("Car").activeSelf(), !driving);
        EXPECT_EQ(rig.Object("Parked").activeSelf(), driving);
    }
}

TEST(UiManagerTest, AcceptWithoutMissionsLeavesTheMissionCountAlone) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    // The stubs contain no ZVK_OpenWorldManager, so there is no mission total to compare with.
    // AcceptCall has to cope with that and leave the 9 as it is.
    PrefsManager::SetCurrentMission(9);
    rig.ui().AcceptCall();
    EXPECT_EQ(PrefsManager::GetCurrentMission(), 9);
}

TEST(UiManagerTest, RejectClosesTheOfferAndRestoresTheTimeScale) {
    HudRig rig;
    ASSERT_TRUE(rig.loaded);
    engine::Time::SetTimeScale(0.1f);
    rig.Object("HUD/MissIonPanel").SetActive(true);
    rig.Tap("HUD/MissIonPanel/Window/RejectButton");
    EXPECT_FALSE(rig.Shown("HUD/MissIonPanel"));
    // Unlike accepting, rejecting must not bring up the mission loading screen, although both
    // close the offer and set the time scale back to 1.
    EXPECT_FALSE(rig.Shown("HUD/LoadingMission"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
