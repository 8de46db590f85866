/*
 * Checks the game's side of adverts with a recording component in place of the real manager: the
 * alternation of rewarded formats, the interstitial flag, the timed advert break, the loading
 * panel and the banner panel. Calls are recorded by name, so the tests compare which were made and
 * in what order. Time advances by stepped frames, which lets waits be checked to the frame, both
 * at normal speed and with the game paused.
 */
#include <gtest/gtest.h>

#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/services/AdvertConventions.h"
#include "game/services/LoadingAds.h"
#include "game/services/PreferenceManager.h"
#include "game/services/ShowBanner.h"
#include "support/RecordingAds.h"
#include "support/StepClock.h"

using namespace engine;
using ZVK_Mediation::LoadingAds;
using ZVK_Mediation::ZVK_AdsCall;

namespace {

class BreakRunner : public Component {
  public:
    // Wraps the break in a routine of its own, so that done turns true only after the break has
    // run to its end.
    Routine Run(GameObject* panel) {
        co_await AdvertConventions::AdvertBreak(panel);
        done = true;
    }
    bool done = false;
};
HT_REFLECT(BreakRunner, Component) {}

class AdsTest : public ::testing::Test {
  protected:
    AdsTest() { world.SetPreferenceStore(store.get()); }
    RecordingAds& AddAds() { return world.CreateObject("Ads").AddComponent<RecordingAds>(); }

    std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world};
};

}  // namespace

// The turn passes on with each request even when no reward is ready, so three requests go video,
// rewarded interstitial, video, and none pays.
TEST_F(AdsTest, RewardedRequestsAlternateWhetherOrNotReady) {
    RecordingAds& ads = AddAds();
    ads.rewardReady = false;
    int rewards = 0;
    for (int i = 0; i < 3; ++i) ads.showRewardADsBoth([&] { ++rewards; });
    EXPECT_EQ(ads.calls,
              (std::vector<std::string>{"showRewardVideo", "showRewardInt", "showRewardVideo"}));
    EXPECT_EQ(rewards, 0);
    ads.a = 7;  // an unknown format index does nothing
    ads.showRewardADsBoth([&] { ++rewards; });
    EXPECT_EQ(ads.calls.size(), 3u);
}

TEST_F(AdsTest, ShowRewardVideoGivesTheLoggedReward) {
    LogCapture log;
    RecordingAds& ads = AddAds();
    ads.ShowRewardVideo();
    EXPECT_FALSE(log.Contains("RewardGiven"));
    ads.FinishReward();
    EXPECT_TRUE(log.Contains("RewardGiven"));
}

TEST_F(AdsTest, InterstitialConventionsFollowTheFlag) {
    // No ads component: nothing happens, the flag keeps its fresh-install value.
    AdvertConventions::ShowInterstitial();
    AdvertConventions::ReloadInterstitial();
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);

    RecordingAds& ads = AddAds();
    EXPECT_EQ(ZVK_AdsCall::Find(), &ads);
    // The flag decides whether a reload is due. At 5 the reload is skipped, since an advert is
    // already on its way; showing sets the flag to 1, and at 1 the reload sends its request.
    PrefsManager::SetInterInt(5);  // start-up's request is still unshown
    AdvertConventions::ReloadInterstitial();
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 0);
    AdvertConventions::ShowInterstitial();
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
    AdvertConventions::ReloadInterstitial();
    EXPECT_EQ(ads.Count("loadInterstitialAD"), 1);
}

TEST_F(AdsTest, AdvertBreakWaitsOneRealSecondEvenWhenPaused) {
    RecordingAds& ads = AddAds();
    GameObject& panel = world.CreateObject("AdBrakepanel");
    panel.SetActive(false);
    auto& runner = world.CreateObject("Screen").AddComponent<BreakRunner>();
    // With the time scale at 0, a wait in game time would never end, so the break has to count
    // real time: 59 frames fall just short of the second and the 60th completes it.
    Time::SetTimeScale(0.0f);
    runner.RunAsync(runner.Run(&panel));
    // The routine runs up to its first wait inside RunAsync, so the panel is open before any frame
    // passes.
    EXPECT_TRUE(panel.activeSelf());
    frames.Frames(59);
    EXPECT_EQ(ads.Count("showInterstitialAD"), 0);
    frames.Frames(1);
    EXPECT_EQ(ads.Count("showInterstitialAD"), 1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(runner.done);
    EXPECT_EQ(PrefsManager::GetInterInt(), 1);
}

TEST_F(AdsTest, AdvertBreakWithoutAdsStillRunsTheSequence) {
    GameObject& panel = world.CreateObject("AdBrakepanel");
    auto& runner = world.CreateObject("Screen").AddComponent<BreakRunner>();
    PrefsManager::SetInterInt(5);
    runner.RunAsync(runner.Run(&panel));
    frames.Frames(60);
    EXPECT_TRUE(runner.done);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(PrefsManager::GetInterInt(), 5);  // no show, no flag change
}

TEST_F(AdsTest, LoadingAdsClosesByTimeScaleRule) {
    RecordingAds& ads = AddAds();
    int notified = 0;
    // Registered once and still called in later rounds: the total of 2 at the end comes from the
    // two rounds that get as far as showing.
    ads.ShowInt([&] { ++notified; });

    struct Case {
        bool isTimeScaled;
        float timeScale;
        bool closed;
    };
    for (Case c : {Case{true, 1.0f, true}, Case{false, 1.0f, true}, Case{false, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message()
                     << "IsTimeScaled " << c.isTimeScaled << " scale " << c.timeScale);
        Time::SetTimeScale(1.0f);
        // The batch holds activation back, so the panel's component starts with its handler and
        // time rule already set.
        world.BeginActivationBatch();
        GameObject& panel = world.CreateObject("LoadingPanel");
        auto& loading = panel.AddComponent<LoadingAds>();
        loading.handler = &ads;
        loading.IsTimeScaled = c.isTimeScaled;
        world.EndActivationBatch();
        Time::SetTimeScale(c.timeScale);
        int shownBefore = ads.Count("showInterstitialAD");
        // The extra 0.02 s puts the check after the 0.3 s mark but before 0.4 s, when the slower
        // path closes the panel.
        frames.RealSeconds(0.32);  // 0.2 s to ShowInt, 0.1 s more to ShowNextScreen
        if (c.timeScale > 0) {
            EXPECT_EQ(ads.Count("showInterstitialAD"), shownBefore + 1);
            EXPECT_EQ(panel.activeSelf(), !c.isTimeScaled);  // the slow path waits 0.1 s more
        }
        // Brings the total to 0.52 s, past both closing times. At time scale 0 the panel must
        // still be open even then.
        frames.RealSeconds(0.2);
        EXPECT_EQ(!panel.activeSelf(), c.closed);
        world.Destroy(panel);
        frames.Frames(1);
    }
    EXPECT_EQ(notified, 2);
}

// Preference keys are case-sensitive, so the lower-case key changes nothing. Any non-zero value
// turns adverts off, as the 2 shows.
TEST_F(AdsTest, RemoveAdsSwitchIsTheCapitalisedKey) {
    EXPECT_TRUE(PreferenceManager::GetAdsStatus());
    Prefs::SetInt("removeads", 1);
    EXPECT_TRUE(PreferenceManager::GetAdsStatus());
    PreferenceManager::SetAdsStatus(2);
    EXPECT_FALSE(PreferenceManager::GetAdsStatus());
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 2);
}

// Opening the panel brings up the big banner and hides the small one; closing it does the reverse.
// In both halves the order of the calls is checked too.
TEST_F(AdsTest, BannerPanelSwapsBannersWhileOpen) {
    RecordingAds& ads = AddAds();
    GameObject& panel = world.CreateObject("StorePanel");
    panel.AddComponent<ShowBanner>();
    panel.SetActive(false);
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"showBigBannerAD(4)", "hideBanner1",
                                                   "hideBigBanner", "showBanner1"}));
}
