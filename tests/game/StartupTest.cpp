/*
 * Follows the game's start from the splash scene to the main menu, then the loading panel with its
 * filling bar and advert break. The splash tests load real scenes in a headless session and step
 * time to just before and just after each deadline. The panel tests build a small world by hand on
 * a manual clock, and switching the panel on starts a showing. A recording ads component stands in
 * for adverts and keeps its calls in order, so both counts and sequence can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ZVK_Splash.h"
#include "game/services/ZVK_appOpenHandler.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/sceneloader/AsyncSceneLoader.h"
#include "support/RecordingAds.h"
#include "support/StepClock.h"

using engine::GameObject;
using engine::Value;

namespace {

class SplashTest : public ::testing::Test {
  protected:
    // Call this before loading the splash. DontDestroyOnLoad carries the object through the scene
    // change, so the returned reference stays usable afterwards.
    RecordingAds& AddSurvivingAds() {
        GameObject& object = session.world().CreateObject("Ads");
        session.world().DontDestroyOnLoad(object);
        return object.AddComponent<RecordingAds>();
    }
    std::string Scene() { return session.world().scenes().activeSceneName(); }

    app::HeadlessSession session;
};

TEST_F(SplashTest, OpensTheMainMenuThroughItsLoaderTwoSecondsAfterStart) {
    // A non-zero start value makes the later reset to 0 visible, and that reset marks the moment
    // the two-second step runs.
    PrefsManager::SetMoveFromChracterSlection(2);
    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    session.RunFrames(1);
    EXPECT_EQ(PrefsManager::GetComeFromSplash(), 1);
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);

    // With the single frame above, 1.9 s stays short of the two-second mark, and the next 0.15 s
    // brings the total to about 2.05 s, just past it.
    session.RunGameSeconds(1.9);
    EXPECT_FLOAT_EQ(PrefsManager::GetMoveFromChracterSlection(), 2.0f);
    session.RunGameSeconds(0.15);
    EXPECT_FLOAT_EQ(PrefsManager::GetMoveFromChracterSlection(), 0.0f);
    EXPECT_EQ(PrefsManager::GetComeFromSplash(), 1);
    EXPECT_EQ(PrefsManager::GetInterInt(), 5) << "the splash's ads manager: first one requested";

    auto* loader = session.world().Find("SplashCanvas/Loader");
    ASSERT_NE(loader, nullptr);
    // The loader is still working at this point, so the scene name is checked after three more
    // seconds.
    EXPECT_TRUE(loader->GetComponent<AsyncSceneLoader>()->loading());
    session.RunRealSeconds(3.0);
    EXPECT_EQ(Scene(), "ZVK_MainMenu");
}

TEST_F(SplashTest, WithAdsRequestsTheFirstInterstitialAndMarksItRequested) {
    RecordingAds& ads = AddSurvivingAds();
    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    session.RunGameSeconds(1.9);
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 0);
    session.RunGameSeconds(0.15);
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 1);
    // The value 5 marks the interstitial as requested. The loading panel reads the same flag and
    // then makes no request of its own, as NoReloadWhileStartUpsInterstitialIsPending shows.
    EXPECT_EQ(PrefsManager::GetInterInt(), 5);
    EXPECT_EQ(Scene(), "ZVK_Splash") << "the switch waits for the loader";
}

TEST_F(SplashTest, AsksALiveAppOpenComponentToLoadFourSecondsAfterStart) {
    // Created before the splash loads and kept through the load, so it is alive when the
    // four-second step looks for it.
    GameObject& handler = session.world().CreateObject("AppOpen");
    session.world().DontDestroyOnLoad(handler);
    handler.AddComponent<ZVK_appOpenHandler>();

    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    // The steps stop at 3.9 s and 4.1 s, on either side of the four-second mark.
    session.RunGameSeconds(3.9);
    EXPECT_EQ(session.log().Count("Loading the app open ad."), 0);
    session.RunGameSeconds(0.2);
    EXPECT_EQ(session.log().Count("Loading the app open ad."), 1);
}

TEST_F(SplashTest, LoadappopenadWithoutAnAppOpenComponentDoesNothing) {
    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    // The splash scene brings its own ads object, which has to go for this case. It is destroyed
    // immediately because the call follows with no frame in between.
    session.world().DestroyImmediate(*session.FindObject("AdsManager"));
    EXPECT_EQ(session.Call("Splash", "ZVK_Splash.Loadappopenad"), "");
    EXPECT_FALSE(session.log().Contains(engine::LogLevel::Error, "LoadAppOpenAd"));
    EXPECT_FALSE(session.log().Contains("Loading the app open ad."));
}

TEST_F(SplashTest, FrameRateFollowsMemoryAndIsLogged) {
    struct Case {
        int memoryMB;
        int expectedFps;
    };
    // 90 Hz tells the refresh rate apart from the 30 of small devices and the default 60.
    const std::vector<Case> cases = {{512, 30}, {2000, 30}, {2001, 90}, {4001, 90}, {8192, 90}};
    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    for (const Case& c : cases) {
        // Facts returns a reference, so these writes change what the splash reads when it is
        // called below.
        engine::DeviceFacts& facts = engine::Device::Facts();
        facts.model = "TestPhone";
        facts.memoryMB = c.memoryMB;
        facts.refreshRate = 90;
        EXPECT_EQ(session.Call("Splash", "ZVK_Splash.SetFrameRateBasedOnDevice"), "");
        EXPECT_EQ(engine::Application::targetFrameRate(), c.expectedFps) << c.memoryMB << " MB";
        // The memory size is part of the line and differs in each case, so a line logged by an
        // earlier case can't satisfy a later one.
        const std::string line = "Device Model: TestPhone, RAM: " + std::to_string(c.memoryMB) +
                                 "MB, Target FPS: " + std::to_string(c.expectedFps);
        EXPECT_TRUE(session.log().Contains(line)) << line;
    }
}

TEST_F(SplashTest, CreationStartsTheProgressAnalyticsOncePerLaunch) {
    // Checked before the first load, so the true below comes from loading the splash.
    EXPECT_FALSE(ProgressAnalytics::IsInitialized());
    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    // The second load creates the splash again, yet just one "initialize" event may be recorded.
    ASSERT_TRUE(session.LoadScene("ZVK_Splash"));
    EXPECT_TRUE(ProgressAnalytics::IsInitialized());
    int starts = 0;
    for (const AnalyticsEvent& e : session.world().Service<AnalyticsLog>().recorded())
        starts += e.name == "initialize";
    EXPECT_EQ(starts, 1);
}

// --- the loading panel's fake bar ---

class LoadingScreenTest : public ::testing::Test {
  protected:
    // The panel is switched off before LoadingScreen is added, so no showing can begin until the
    // slider and the overlay are wired. The overlay starts closed too, so finding it open later is
    // the screen's doing.
    LoadingScreenTest() {
        world.SetPreferenceStore(store.get());
        panel.SetActive(false);
        slider = &world.CreateObject("Bar", &panel).AddComponent<engine::Slider>();
        adBreak.SetActive(false);
        screen = &panel.AddComponent<LoadingScreen>();
        screen->loadingSlider = slider;
        screen->AdBreakPanel = &adBreak;
    }
    RecordingAds& AddAds() { return world.CreateObject("Ads").AddComponent<RecordingAds>(); }
    // Gives 0 while `ads` is null, as in the test without adverts. AddAds doesn't set `ads`; the
    // test has to assign it.
    int Interstitials() const { return ads ? ads->Count("showInterstitialAD") : 0; }

    // Declaration order matters from here down. The world needs the clock, each object needs the
    // parent above it, and members are destroyed in reverse, so the store and clock outlive the
    // world.
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    engine::ManualClock clock;
    engine::World world{clock};
    GameObject& canvas = world.CreateObject("LoadingCanvas");
    GameObject& panel = world.CreateObject("Loading", &canvas);
    GameObject& adBreak = world.CreateObject("AdBreakPanel", &panel);
    engine::Slider* slider = nullptr;
    LoadingScreen* screen = nullptr;
    RecordingAds* ads = nullptr;
};

TEST_F(LoadingScreenTest, OneAdvertBreakAtSevenTenthsWhateverTheFrameRate) {
    ads = &AddAds();
    for (int fps : {20, 60, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " fps");
        // The same ads component serves all three frame rates, so its calls are cleared to compare
        // each showing alone.
        ads->calls.clear();
        testing_support::StepClock frames{clock, world, fps};
        panel.SetActive(true);
        while (slider->value() < LoadingScreen::kAdvertBreakAt) frames.Frames(1);
        EXPECT_TRUE(adBreak.activeSelf()) << "the overlay opens on the frame the bar passes 0.7";
        EXPECT_EQ(Interstitials(), 0);

        // The break lasts about a second: after 1.1 s the overlay has closed and the interstitial
        // has been shown.
        frames.RealSeconds(1.1);
        EXPECT_FALSE(adBreak.activeSelf());
        EXPECT_EQ(Interstitials(), 1);
        EXPECT_EQ(PrefsManager::GetInterInt(), 1);
        EXPECT_GT(slider->value(), 0.9f) << "the bar keeps filling during the break";

        frames.RealSeconds(2.0);
        EXPECT_FALSE(panel.activeSelf()) << "a full bar switches its panel off";
        EXPECT_TRUE(screen->Single);
        EXPECT_EQ(Interstitials(), 1);
        // The full sequence is compared, so an extra, missing or swapped call fails. The later
        // rates begin with the flag last seen at 1 and still request an interstitial; 5 is the
        // value that holds the request back.
        EXPECT_EQ(ads->calls,
                  (std::vector<std::string>{"showBigBannerAD(4)", "hideBanner1",
                                            "loadInterstitialAD", "hideBigBanner",
                                            "showInterstitialAD", "hideBigBanner", "showBanner1"}));
    }
}

TEST_F(LoadingScreenTest, NoReloadWhileStartUpsInterstitialIsPending) {
    ads = &AddAds();
    // Must be set before the panel opens, because the request is made or skipped at that moment.
    PrefsManager::SetInterInt(5);
    panel.SetActive(true);
    EXPECT_EQ(ads->Count("loadInterstitialAD"), 0);
    EXPECT_EQ(ads->Count("showBigBannerAD(4)"), 1);
}

TEST_F(LoadingScreenTest, StandsStillAtTimeScaleZeroUntilTheScaleRises) {
    ads = &AddAds();
    testing_support::StepClock frames{clock, world, 60};
    // Ten real seconds pass below while game time stands still, which shows that the bar fills on
    // scaled time.
    engine::Time::SetTimeScale(0.0f);
    panel.SetActive(true);
    frames.RealSeconds(10.0);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(adBreak.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(Interstitials(), 0);

    // Lets the bar run, and also puts the global scale back to normal for later tests.
    engine::Time::SetTimeScale(1.0f);
    frames.RealSeconds(5.5);
    EXPECT_EQ(Interstitials(), 1);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(LoadingScreenTest, EveryShowingStartsFromZeroWithItsOwnBreak) {
    ads = &AddAds();
    testing_support::StepClock frames{clock, world, 60};
    panel.SetActive(true);
    frames.RealSeconds(5.0);
    ASSERT_FALSE(panel.activeSelf());
    // The first showing has left the bar full and its flags used. Switching the panel on again
    // must reset them, or the second showing would have no break.
    panel.SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FALSE(screen->oneTime);
    EXPECT_FALSE(screen->Single);
    frames.RealSeconds(5.0);
    // The count covers both showings, one interstitial each.
    EXPECT_EQ(Interstitials(), 2);
}

TEST_F(LoadingScreenTest, WithoutAdsTheOverlayStillShowsAndThePanelCloses) {
    testing_support::StepClock frames{clock, world, 60};
    panel.SetActive(true);
    while (slider->value() < LoadingScreen::kAdvertBreakAt) frames.Frames(1);
    EXPECT_TRUE(adBreak.activeSelf());
    frames.RealSeconds(1.1);
    EXPECT_FALSE(adBreak.activeSelf());
    // The store is new for each test and nothing here writes the flag, so 1 is what it reads by
    // default.
    EXPECT_EQ(PrefsManager::GetInterInt(), 1) << "no advert shown, the flag is untouched";
    frames.RealSeconds(2.0);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
