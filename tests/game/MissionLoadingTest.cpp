/*
 * Tests the loading panel that leads into a mission and the text that types itself out, on small
 * scenes written here as JSON. LoadingRig brings up the sound manager, an optional ads recorder
 * and then the scene. Show activates the panel and notes the game time, and RunUntil advances to a
 * moment counted from there, so its arguments have to rise within one showing. MissionStartProbe
 * sits on the mission object and reports when the panel's work ends in a start. TypedRig does the
 * same job for typed text, which is timed in real seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/LoadingForMission.h"
#include "game/gameplay/TextType.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/vehicles/chagetag.h"
#include "tests/support/ContentText.h"
#include "tests/support/RecordingAds.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Counts the starts of the mission object it sits on, and when they happened.
class MissionStartProbe : public engine::Component {
  public:
    // Static so that the rigs can read it without finding the component. The values are shared by
    // all tests in the process, so LoadingRig clears the count before loading anything.
    static inline int starts = 0;
    static inline double lastStart = 0.0;
    // Runs when the mission object is switched on. The scenes keep that object inactive, so
    // loading them does not count as a start.
    void OnEnable() override {
        ++starts;
        lastStart = engine::Time::time();
    }
};

}  // namespace

// Makes the probe known by name, so that the scene text can create it through "type". It stands
// outside the unnamed namespace, which is closed before it and opened again after it; the empty
// body means no fields.
HT_REFLECT(MissionStartProbe, engine::Component) {}

namespace {

// The loading panel with its bar and advert-break overlay, a walking player, the player's car
// (a collider, a script and an engine sound on its object) and the managers.
const char* kLoadingScene = R"({"objects": [
  {"name": "LoadingMission", "active": false,
   "components": [{"type": "LoadingForMission", "fields": {
     "loadingSlider": {"ref": "LoadingMission/Bar"},
     "AdBreakPanel": {"ref": "LoadingMission/AdBreak"}}}],
   "children": [{"name": "Bar", "components": [{"type": "Slider"}]},
                {"name": "AdBreak", "active": false}]},
  {"name": "Player", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
  {"name": "Car", "components": [
    {"type": "Rigidbody", "fields": {"useGravity": false}},
    {"type": "BoxCollider"},
    {"type": "chagetag", "fields": {"Tag": "Vehicle"}},
    {"type": "AudioSource", "fields": {"playOnAwake": false}}]},
  {"name": "Mission", "active": false, "components": [
    {"type": "_LevelProperties_Old"}, {"type": "MissionStartProbe"}]},
  {"name": "Managers", "components": [
    {"type": "ZVK_LevelManager", "fields": {"Players": [{"ref": "Player"}]}},
    {"type": "ZVK_GameManager"},
    {"type": "ZVK_OpenWorldManager", "fields": {
      "AllMission": [{"ref": "Mission"}], "TotalMisson": 1}}]}
]})";

struct LoadingRig {
    explicit LoadingRig(bool withAds = true, const std::string& scene = kLoadingScene) {
        MissionStartProbe::starts = 0;
        EXPECT_TRUE(session.LoadSceneText(
            testing_support::ReadSceneText("common/soundmanager.json"), "sound.json"));
        // Created before the test scene and kept across its load, so the panel can find it.
        // Without ads the pointer stays null, and a test that passes false must not use it.
        if (withAds) {
            GameObject& adsObject = session.world().CreateObject("Ads");
            ads = &adsObject.AddComponent<RecordingAds>();
            session.world().DontDestroyOnLoad(adsObject);
        }
        // Gives the sound manager and the ads object a frame to start before the scene that uses
        // them is loaded.
        session.RunFrames(1);
        PrefsManager::SetGameMode("free");
        loaded = session.LoadSceneText(scene, "loading-test.json");
        EXPECT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
    }
    // How often the mission started, and when the last start came after the showing.
    int Starts() const { return MissionStartProbe::starts; }
    double StartedAt() const { return MissionStartProbe::lastStart - shownAt; }

    GameObject& Object(const std::string& path) { return *session.FindObject(path); }
    bool Shown(const std::string& path) { return Object(path).activeSelf(); }
    void Show() {
        // Noted before the activation, because the panel does its first work inside SetActive:
        // tests check volume, banners and stopped bodies straight after Show.
        shownAt = engine::Time::time();
        Object("LoadingMission").SetActive(true);
    }
    // Game seconds since the panel was shown.
    void RunUntil(double seconds) {
        // Turns a moment into a remaining duration. After RunUntil(3.0), a call with 3.1 runs only
        // about 0.1 seconds, so small overshoots do not add up over a test.
        EXPECT_EQ(session.RunGameSeconds(seconds - (engine::Time::time() - shownAt)), "");
    }
    float Bar() { return Object("LoadingMission/Bar").GetComponent<engine::Slider>()->value(); }
    engine::Rigidbody& Body(const std::string& path) {
        return *Object(path).GetComponent<engine::Rigidbody>();
    }
    // Sets both the status and the current car. Call it before Show, because the panel stops the
    // driven vehicle as it appears.
    void DriveTheCar() {
        ZVK_GameManager::Instance->TpsStatus = PlayerStatus::CarDriving;
        ZVK_GameManager::Instance->CurrentCar = &Object("Car");
    }

    app::HeadlessSession session;
    RecordingAds* ads = nullptr;
    bool loaded = false;
    double shownAt = 0.0;
};

TEST(MissionLoadingTest, TheBarFillsInAboutFourSecondsWithOneAdvertBreakAtSeventyPercent) {
    LoadingRig rig;
    ASSERT_TRUE(rig.loaded);
    // A slowed clock left over from play; showing the panel has to bring it back to 1, or the
    // loading would take ten times as long.
    engine::Time::SetTimeScale(0.1f);
    PrefsManager::SetInterInt(5);  // start-up's interstitial is still the current one

    rig.Show();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    // The exact list also shows that no interstitial is loaded: with the flag at 5, the one from
    // start-up is used.
    EXPECT_EQ(rig.ads->calls, (std::vector<std::string>{"hideBanner1", "showBigBannerAD(4)"}));

    // The bar fills at 0.23 per second, so it reaches 0.7 after 0.7 / 0.23, about 3.04 seconds.
    // The checks at 3.0 and 3.1 lie on either side of that.
    rig.RunUntil(3.0);
    EXPECT_LT(rig.Bar(), 0.7f);
    EXPECT_FALSE(rig.Shown("LoadingMission/AdBreak"));
    rig.RunUntil(3.1);
    EXPECT_TRUE(rig.Shown("LoadingMission/AdBreak"));
    // The break lasts one second, from about 3.04 to 4.04. The interstitial is shown when it ends,
    // so none is counted at 4.0 and one at 4.15.
    rig.RunUntil(4.0);
    EXPECT_TRUE(rig.Shown("LoadingMission/AdBreak"));
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 0);
    rig.RunUntil(4.15);
    EXPECT_FALSE(rig.Shown("LoadingMission/AdBreak"));
    EXPECT_EQ(rig.ads->Count("hideBigBanner"), 1);
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 1);
    // Showing the interstitial changes the flag from 5 to 1, after which a new one has to be
    // loaded.
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    EXPECT_TRUE(rig.Shown("LoadingMission"));
    EXPECT_EQ(rig.Starts(), 0);

    rig.RunUntil(4.5);
    EXPECT_EQ(rig.Starts(), 1);
    // A full bar needs 1 / 0.23, about 4.35 seconds, so the bar keeps filling during the break.
    // The 0.03 allows for the start falling on a whole frame.
    EXPECT_NEAR(rig.StartedAt(), 1.0 / 0.23, 0.03);
    EXPECT_FALSE(rig.Shown("LoadingMission"));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(rig.ads->calls.back(), "showBanner1");
    EXPECT_EQ(ZVK_SoundManager::Instance->musicSource()->clip, ZVK_SoundManager::Instance->BgSound);
    EXPECT_TRUE(ZVK_SoundManager::Instance->musicSource()->isPlaying());

    // Runs well past the end to catch a second start or a second advert.
    rig.RunUntil(10.0);
    EXPECT_EQ(rig.Starts(), 1);
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 1);
}

TEST(MissionLoadingTest, EveryShowingRunsTheWholeSequenceAgain) {
    LoadingRig rig;
    ASSERT_TRUE(rig.loaded);
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        rig.Show();
        // The bar has to be back at zero as soon as the panel is shown, or the second showing
        // would finish early.
        EXPECT_FLOAT_EQ(rig.Bar(), 0.0f);
        EXPECT_EQ(rig.ads->Count("loadInterstitialAD"), showing);
        // Counted from the latest Show and past the 4.35 seconds that one run needs, so the totals
        // match the number of showings.
        rig.RunUntil(5.0);
        EXPECT_EQ(rig.Starts(), showing);
        EXPECT_EQ(rig.ads->Count("showInterstitialAD"), showing);
    }
}

TEST(MissionLoadingTest, HiddenBeforeTheBarIsFullTheMissionDoesNotStart) {
    LoadingRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.Show();
    // Inside the advert break, which runs from about 3.04 to 4.04, and before the bar is full.
    rig.RunUntil(3.2);
    rig.Object("LoadingMission").SetActive(false);
    // Hiding the panel puts the sound and the small banner back at once, without waiting for the
    // bar.
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(rig.ads->calls.back(), "showBanner1");
    rig.RunUntil(6.0);
    EXPECT_EQ(rig.Starts(), 0);
    // The advert break that had begun still ends.
    EXPECT_FALSE(rig.Shown("LoadingMission/AdBreak"));
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 1);
}

TEST(MissionLoadingTest, TheDrivenCarIsStoppedAndSwitchedOffWhileLoading) {
    LoadingRig rig;
    ASSERT_TRUE(rig.loaded);
    rig.DriveTheCar();
    engine::Rigidbody& car = rig.Body("Car");
    // Set beforehand so that the later check proves that the panel clears it.
    car.isKinematic = true;
    car.SetVelocity(Vector3(0, 0, 12));
    car.SetAngularVelocity(Vector3(0, 1, 0));
    rig.Body("Player").SetVelocity(Vector3(3, 0, 0));

    rig.Show();
    EXPECT_EQ(car.velocity(), Vector3());
    EXPECT_EQ(car.angularVelocity(), Vector3());
    EXPECT_FALSE(car.isKinematic);
    EXPECT_FALSE(rig.Object("Car").GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(rig.Object("Car").GetComponent<chagetag>()->enabled());
    // Only the collider and the script are switched off; the engine sound's component stays
    // enabled.
    EXPECT_TRUE(rig.Object("Car").GetComponent<engine::AudioSource>()->enabled());
    // While driving, the car is stopped in place of the walking player, whose speed is left alone.
    EXPECT_EQ(rig.Body("Player").velocity(), Vector3(3, 0, 0));

    rig.RunUntil(4.3);
    // The start is due at about 4.35, so single frames from 4.3 stop on the very frame it happens.
    // A longer run could miss the moment when the car is held, since the mission's start lets it
    // go soon after. Ten frames is the limit if no start comes.
    for (int frame = 0; frame < 10 && rig.Starts() == 0; ++frame) rig.session.RunFrames(1);
    ASSERT_EQ(rig.Starts(), 1);
    EXPECT_TRUE(car.isKinematic);  // held for an opening cut-scene
    rig.RunUntil(5.0);
    EXPECT_FALSE(car.isKinematic);  // this mission has none: its start lets the car go
    EXPECT_TRUE(rig.Object("Car").GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(rig.Object("Car").GetComponent<chagetag>()->enabled());
}

TEST(MissionLoadingTest, AWalkingPlayerOnlyHasTheSelectedPlayerStopped) {
    LoadingRig rig;
    ASSERT_TRUE(rig.loaded);
    // The panel stops the selected player, so the level manager must already have chosen Player
    // from its list.
    ASSERT_EQ(ZVK_LevelManager::instace->SelectedPlayer, &rig.Object("Player"));
    rig.Body("Player").SetVelocity(Vector3(3, 0, 0));
    rig.Show();
    EXPECT_EQ(rig.Body("Player").velocity(), Vector3());
    // The status was not set to CarDriving, so the car keeps its collider.
    EXPECT_TRUE(rig.Object("Car").GetComponent<engine::BoxCollider>()->enabled());
}

TEST(MissionLoadingTest, WithoutAdsManagerThePanelStillShowsForOneSecond) {
    LoadingRig rig(false);
    ASSERT_TRUE(rig.loaded);
    rig.Show();
    // The same times as with ads: the overlay opens at about 3.04 and closes at about 4.04,
    // although there is nothing to call.
    rig.RunUntil(3.1);
    EXPECT_TRUE(rig.Shown("LoadingMission/AdBreak"));
    rig.RunUntil(4.15);
    EXPECT_FALSE(rig.Shown("LoadingMission/AdBreak"));
    rig.RunUntil(4.5);
    EXPECT_EQ(rig.Starts(), 1);
}

TEST(MissionLoadingTest, WithoutBarOrPanelAWarningNamesItAndTheMissionStillStarts) {
    // Both references are left out of the panel's fields, and there is no game or level manager.
    // The timing must still run without a bar to show it.
    LoadingRig rig(true, R"({"objects": [
      {"name": "LoadingMission", "active": false,
       "components": [{"type": "LoadingForMission"}]},
      {"name": "Mission", "active": false, "components": [
        {"type": "_LevelProperties_Old"}, {"type": "MissionStartProbe"}]},
      {"name": "Missions", "components": [{"type": "ZVK_OpenWorldManager", "fields": {
        "AllMission": [{"ref": "Mission"}]}}]}]})");
    ASSERT_TRUE(rig.loaded);
    rig.Show();
    EXPECT_TRUE(rig.session.log().Contains(engine::LogLevel::Warning, "no loadingSlider"));
    rig.RunUntil(4.5);
    EXPECT_EQ(rig.Starts(), 1);
    EXPECT_EQ(rig.ads->Count("showInterstitialAD"), 1);
}

// --- typed text ---

const char* kTypedScene = R"({"objects": [
  {"name": "Statement", "active": false, "components": [
    {"type": "Text", "fields": {"text": "Fetch the red ball!!"}},
    {"type": "AudioSource", "fields": {"playOnAwake": false}},
    {"type": "TextType", "fields": {"objectiveText": {"ref": "Statement"},
                                     "ticksound": "ui_click"}}]}
]})";

struct TypedRig {
    TypedRig() {
        // Statement is inactive in the scene, so typing does not begin until a test switches it
        // on.
        loaded = session.LoadSceneText(kTypedScene, "typed-test.json");
        EXPECT_TRUE(loaded) << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
    }
    engine::Text& label() { return *session.FindObject("Statement")->GetComponent<engine::Text>(); }
    // Counts plays of the click clip, the one the scene names as its tick sound.
    int Ticks() {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == GameSounds::kClick;
        return n;
    }
    app::HeadlessSession session;
    bool loaded = false;
};

TEST(MissionLoadingTest, TextIsTypedOneCharacterATenthOfASecondWithATickEvenWhilePaused) {
    TypedRig rig;
    ASSERT_TRUE(rig.loaded);
    // With the game clock stopped, the text can advance only if its waits use real time.
    engine::Time::SetTimeScale(0.0f);
    rig.session.FindObject("Statement")->SetActive(true);
    EXPECT_EQ(rig.label().text, "");
    // At 0.1 seconds a character, 0.55 lies between the fifth and the sixth, which gives "Fetch".
    rig.session.RunRealSeconds(0.55);
    EXPECT_EQ(rig.label().text, "Fetch");
    // The text has 20 characters and needs 2.0 seconds; 0.55 + 1.6 = 2.15 is just past that.
    // Spaces tick too, hence 20 ticks.
    rig.session.RunRealSeconds(1.6);
    EXPECT_EQ(rig.label().text, "Fetch the red ball!!");
    EXPECT_EQ(rig.Ticks(), 20);
    // Another second shows that the ticking stops with the last character.
    rig.session.RunRealSeconds(1.0);
    EXPECT_EQ(rig.Ticks(), 20);
}

TEST(MissionLoadingTest, ShowingTheTextAgainTypesItAgainEvenIfItWasHiddenHalfway) {
    TypedRig rig;
    ASSERT_TRUE(rig.loaded);
    GameObject& statement = *rig.session.FindObject("Statement");
    statement.SetActive(true);
    rig.session.RunRealSeconds(0.55);
    statement.SetActive(false);
    // Hiding halfway puts the full sentence back into the label. Otherwise the next showing would
    // have only "Fetch" to type.
    EXPECT_EQ(rig.label().text, "Fetch the red ball!!");

    statement.SetActive(true);
    EXPECT_EQ(rig.label().text, "");
    // Longer than the 2.0 seconds for the whole sentence, so a complete second run fits in.
    rig.session.RunRealSeconds(2.6);
    EXPECT_EQ(rig.label().text, "Fetch the red ball!!");
}

TEST(MissionLoadingTest, TypedTextWithoutALabelWarnsAndTypesNothing) {
    app::HeadlessSession session;
    // This component has no objectiveText, and its object is active from the start, so the warning
    // comes without any further step.
    ASSERT_TRUE(session.LoadSceneText(R"({"objects": [
      {"name": "Statement", "components": [{"type": "TextType"}]}]})",
                                      "typed-bad.json"));
    session.RunRealSeconds(1.0);
    EXPECT_TRUE(session.log().Contains(engine::LogLevel::Warning, "TextType on Statement"));
}

}  // namespace
