/*
 * Drives the advert manager and its app-open handler against a simulated network, on a clock that
 * moves only when a test moves it. A test sets what the network will fill, builds the manager,
 * then alternates requests with frames, because answers and advert events change the manager's
 * state only when the world steps. Results are read from the manager's static flags, the overlay
 * object in the world, the captured log and the analytics events. Fill has to be chosen before the
 * manager is built, since initialisation already sends requests. Log lines and analytics events
 * pile up within a test, so loops clear the first and compare counts of the second.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "game/services/PreferenceManager.h"
#include "game/services/ZVK_Admob.h"
#include "game/services/ZVK_RemoteConfigManager.h"
#include "game/services/ZVK_appOpenHandler.h"
#include "packages/adnetwork/AdNetwork.h"
#include "packages/adnetwork/BannerView.h"
#include "packages/adnetwork/FullScreenAd.h"
#include "packages/analytics/AnalyticsLog.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/remoteconfig/RemoteConfig.h"
#include "packages/toast/Toast.h"
#include "support/AnalyticsText.h"

using namespace engine;
using adnet::AdFormat;
using adnet::AdNetwork;
using ZVK_Mediation::AdsLoadingStatus;
using ZVK_Mediation::ZVK_Admob;

namespace {

// Reads the manager's state every frame, as screens do, while the network's thread delivers:
// a handler that changed state there itself would race with these reads.
class StateReader : public Component {
  public:
    void Update() override {
        // The reader can outlive the manager, whose static pointer is null once it has been
        // destroyed.
        if (!ZVK_Admob::Inctance) return;
        seen += static_cast<int>(ZVK_Admob::interstitial_Status) +
                static_cast<int>(ZVK_Admob::rewardADs_Status) +
                (ZVK_Admob::Inctance->checkInterstitialAD() ? 1 : 0) +
                (ZVK_Admob::Inctance->checkRewardAD() ? 1 : 0) +
                (ZVK_Admob::Inctance->isShowingAd ? 1 : 0) + (ZVK_Admob::NotifyReward ? 1 : 0);
    }
    int seen = 0;
};
HT_REFLECT(StateReader, Component) {}

// Member order matters here: the world holds a reference to the clock and a raw pointer to the
// store, so both are declared before it and destroyed after it. The manager and handler pointers
// do not own anything; the world owns the components, and the pointers are null until MakeManager
// fills them.
class AdMediationTest : public ::testing::Test {
  protected:
    // Every test starts on a profile without adverts, so one that needs them must ask for fill
    // explicitly, and the failure tests simply leave it out.
    AdMediationTest() {
        world.SetPreferenceStore(store.get());
        network().SetProfile(adnet::AdProfile::NoAds());
        ProgressAnalytics::Initialize();  // as the splash does
    }

    AdNetwork& network() { return world.Service<AdNetwork>(); }

    // The manager and its app-open handler, as the splash makes them; the network answers
    // initialisation on the next frame. `remoteDocument` puts the remote values beside them,
    // fetched from a file with that text (empty: a fetch with no source, which fails).
    ZVK_Admob& MakeManager(bool withAppOpen = true,
                           std::optional<std::string> remoteDocument = std::nullopt) {
        if (remoteDocument) {
            GameObject& services = world.CreateObject("OnlineServices");
            services.AddComponent<ZVK_RemoteConfigManager>();
            // The temporary stream closes at the end of this statement, so the whole text is on
            // disk before the source is set.
            std::ofstream(remoteFile) << *remoteDocument;
            world.Service<RemoteConfig>().SetSource(remoteDocument->empty() ? ""
                                                                            : remoteFile.string());
        }
        GameObject& object = world.CreateObject("AdsManager");
        // The object stays inactive while it is assembled, so the log switch and the handler's
        // link to the manager are in place by the time activation starts the components.
        object.SetActive(false);
        admob = &object.AddComponent<ZVK_Admob>();
        admob->disbaleLogMode = false;  // the advert log is what these tests read
        if (withAppOpen) {
            appOpen = &object.AddComponent<ZVK_appOpenHandler>();
            appOpen->handler = admob;
        }
        object.SetActive(true);
        Frames(3);  // start, the network's answer, the manager's deferred work
        return *admob;
    }

    // One frame is 16667 microseconds, about a sixtieth of a second. The clock moves before the
    // step, so the step already sees the new time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.AdvanceMicros(16667);
            world.Step();
        }
    }
    // Rounds to the nearest frame: 5 s gives 300 frames and 21 s gives 1260, while 0 s runs none.
    // Frames are counted at normal speed, so at time scale 0 they still run although game time
    // stands still.
    void GameSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    // Loads an interstitial and lets the answer arrive.
    void LoadInterstitial() {
        admob->loadInterstitialAD();
        Frames(2);
    }
    // A full-screen advert appears as a world object with this name, whatever its format, so this
    // tells that one is up but not which.
    bool OverlayShown() const { return world.Find("AdOverlay") != nullptr; }
    // Counts exact matches since the start of the test. Clearing the log does not reset it.
    int AdEvents(const std::string& text) {
        const auto events = AdEventTexts(world);
        return static_cast<int>(std::count(events.begin(), events.end(), text));
    }
    const std::vector<std::string>& Notices() { return world.Service<Toast>().shown(); }

    ~AdMediationTest() override { std::filesystem::remove(remoteFile); }

    // The process id keeps test processes running side by side from sharing a file. Removing it in
    // the destructor is harmless for tests that never wrote one, as removing a missing file just
    // returns false.
    std::filesystem::path remoteFile = std::filesystem::temp_directory_path() /
                                       ("ads-remote-" + std::to_string(::getpid()) + ".json");
    std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    ManualClock clock;
    World world{clock};
    LogCapture log;
    ZVK_Admob* admob = nullptr;
    ZVK_appOpenHandler* appOpen = nullptr;
};

}  // namespace

TEST_F(AdMediationTest, InitialisationLoadsBannersAndRewardedFormatsButNoInterstitial) {
    // This one call gives fill to interstitials, both rewarded formats, banners and app-open
    // adverts alike.
    network().SetFill(std::nullopt, true);
    MakeManager();
    EXPECT_TRUE(admob->isAdmobInitialized);
    EXPECT_EQ(log.Count("ZVK_ ZVK_AdmobInitialized"), 1) << "one adapter of two is ready";
    EXPECT_EQ(log.Count("ZVK_Admob_rAd_LoadRequest_H_Ecpm"), 1);
    EXPECT_EQ(log.Count("ZVK_Admob_riAd_LoadRequest_H_Ecpm"), 1);
    EXPECT_EQ(log.Count("ZVK_Admob_iAd_LoadRequest_H_Ecpm"), 0);
    EXPECT_TRUE(admob->checkRewardAD());
    EXPECT_TRUE(admob->checkRewardIntAD());
    EXPECT_TRUE(admob->checkSmallFirstBannerAD());
    EXPECT_TRUE(admob->checkSmallSecondBannedAD());
    admob->InitAdmob();  // the second initialisation: every load is refused by its guard
    Frames(3);
    EXPECT_EQ(log.Count("ZVK_Admob_rAd_LoadRequest_H_Ecpm"), 1);
}

// The window is measured by CurrentTime, which grows with scaled game time. With a 20 s window, 5
// s is refused and 21 s passes; 30 s at scale 0 is refused because CurrentTime never leaves 0. A
// window of 0 passes at once, with no time elapsed.
TEST_F(AdMediationTest, FrequencyWindowRefusesEarlyShowsAndFollowsGameTime) {
    struct Case {
        float frequency;
        double waitSeconds;
        float timeScale;
        bool shown;
    };
    const std::vector<Case> cases = {
        {20, 5, 1, false},
        {20, 21, 1, true},
        {0, 0, 1, true},
        {20, 30, 0, false},
    };
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frequency << " s window, " << c.waitSeconds
                                        << " s at scale " << c.timeScale);
        admob->AdFrequency = c.frequency;
        // Loading comes before the reset because it runs two frames, which would otherwise count
        // towards the wait.
        LoadInterstitial();
        admob->CurrentTime = 0;
        Time::SetTimeScale(c.timeScale);
        GameSeconds(c.waitSeconds);
        Time::SetTimeScale(1);
        // Drops the refusals of earlier rounds, so the log check below sees this attempt alone.
        log.Clear();
        admob->showInterstitialAD();
        EXPECT_EQ(OverlayShown(), c.shown);
        EXPECT_EQ(log.Contains("Frequency Ad Return"), !c.shown);
        if (OverlayShown()) network().Close();
        Frames(2);
    }
}

// The window restarts on the attempt, not on a successful show. There is no fill, so the first
// call gets past the window and finds nothing to show, yet the second call is refused for being
// too early.
TEST_F(AdMediationTest, AShowAttemptWithNothingHeldStillRestartsTheWindow) {
    MakeManager(false);
    admob->isAdmobInitialized = true;
    // The test keeps the default window: 25 s gets through it and the restarted 0 s does not.
    admob->CurrentTime = 25;
    admob->showInterstitialAD();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FLOAT_EQ(admob->CurrentTime, 0.0f);
    log.Clear();
    admob->showInterstitialAD();
    EXPECT_TRUE(log.Contains("Frequency Ad Return"));
}

// The status lags behind what is held: it stays Loading after the advert has arrived and turns
// Loaded only once the advert is on screen. Whether one can be shown is therefore answered by
// checkInterstitialAD, not by the status. Closing returns it to NotLoaded, ready for another
// request.
TEST_F(AdMediationTest, InterstitialStatusFollowsLoadOpenImpressionAndClose) {
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    // A window of 0 takes the frequency rule out of the way, so the show depends on the advert
    // alone.
    admob->AdFrequency = 0;
    admob->loadInterstitialAD();
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::Loading);
    Frames(2);
    EXPECT_TRUE(admob->checkInterstitialAD());
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::Loading) << "held: still loading";
    admob->showInterstitialAD();
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::Loading)
        << "events reach the state only through the main loop";
    Frames(2);
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::Loaded)
        << "opened, then impression";
    network().Close();
    Frames(2);
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::NotLoaded);
    EXPECT_EQ(log.Count("ZVK_ ZVK_Admob_iAd_Closed_H_Ecpm"), 1);
    EXPECT_EQ(AdEvents("show/interstitial/Admob/Admob_Interstitial"), 1);
    EXPECT_FALSE(admob->checkInterstitialAD());
}

// A failed load must put the status back to NotLoaded. If it stayed at Loading, the format would
// look busy and later requests could be turned away.
TEST_F(AdMediationTest, FailedLoadsLeaveEveryFormatFreeForTheNextRequest) {
    MakeManager(false);  // no fill: the rewarded loads of initialisation fail
    EXPECT_EQ(ZVK_Admob::rewardADs_Status, AdsLoadingStatus::NotLoaded);
    EXPECT_EQ(ZVK_Admob::rewardInterstitial_Status, AdsLoadingStatus::NotLoaded);
    LoadInterstitial();
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::NotLoaded);

    network().SetFill(std::nullopt, true);
    int rewards = 0;
    // The callback given here is not paid when the replacement arrives: the player has to ask
    // again, which is why the count is still 0 at the end.
    admob->showRewardVideo([&] { ++rewards; });  // nothing held: the notice, and a new request
    EXPECT_EQ(Notices(), std::vector<std::string>{" Ads Not Available "});
    Frames(2);
    EXPECT_TRUE(admob->checkRewardAD());
    LoadInterstitial();
    EXPECT_TRUE(admob->checkInterstitialAD());
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdMediationTest, NoNetworkAndAdsOffRefuseTheRightLoads) {
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    // A non-zero value means the player has removed adverts; 0, set further down, brings them
    // back.
    PreferenceManager::SetAdsStatus(1);
    LoadInterstitial();
    EXPECT_FALSE(admob->checkInterstitialAD()) << "ads off: no interstitial";
    admob->showRewardVideo([] {});
    EXPECT_TRUE(OverlayShown()) << "ads off: rewarded formats still show";
    network().Close();
    // Four frames cover two trips: the close reaching the manager, then the answer to the request
    // it makes in response.
    Frames(4);
    EXPECT_TRUE(admob->checkRewardAD()) << "ads off: rewarded formats still load";
    PreferenceManager::SetAdsStatus(0);
    Device::Facts().internetReachable = false;
    LoadInterstitial();
    EXPECT_FALSE(admob->checkInterstitialAD());
    // Fill is on, so a request that had gone out would have brought an advert and left the status
    // at Loading.
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::NotLoaded) << "nothing queued";
}

// Each format is closed early first and then watched to the end. Initialisation loads the first
// advert of each, and every later round relies on the manager having reloaded by itself after the
// one before.
TEST_F(AdMediationTest, RewardIsPaidOnlyWhenWatchedToTheEnd) {
    struct Case {
        bool videoFormat;
        bool watched;
    };
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    for (const Case c :
         {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << (c.videoFormat ? "video" : "rewarded interstitial")
                                        << (c.watched ? " watched" : " closed early"));
        int rewards = 0;
        // The callback refers to this round's counter, so the outcome has to arrive within the
        // round; the frames run after closing or finishing see to that.
        auto pay = [&rewards] { ++rewards; };
        c.videoFormat ? admob->showRewardVideo(pay) : admob->showRewardInt(pay);
        ASSERT_TRUE(OverlayShown());
        Frames(2);
        EXPECT_EQ(rewards, 0) << "opening pays nothing";
        // The casts give both arms the type void, which the conditional operator needs if the two
        // calls return different types, and drop the results.
        c.watched ? (void)network().Finish() : (void)network().Close();
        Frames(3);
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(rewards, c.watched ? 1 : 0);
        Frames(2);  // the next one loads
    }
}

// Two flags per format say whose turn it is. A failed show clears the first network's flag and
// sets the second's; the next show goes to the second network, which has nothing, and the flags
// swap back. That handing back costs one attempt without an advert, after which the first network
// loads and shows as before.
TEST_F(AdMediationTest, AFailedShowSwitchesToTheSecondNetworkWhichHandsTheFormatBack) {
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    admob->AdFrequency = 0;
    LoadInterstitial();
    // Only the next show of this format fails, so the later interstitial in this test can open
    // normally.
    network().FailNextShow(AdFormat::Interstitial);
    admob->showInterstitialAD();
    Frames(2);
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::NoInventory);
    EXPECT_FALSE(ZVK_Admob::Interstitial_HighEcpm);
    EXPECT_TRUE(ZVK_Admob::TarvoAds);
    EXPECT_EQ(log.Count("ZVK_ Load_Tarvo_Int"), 1) << "the retry list ran once";

    admob->showInterstitialAD();  // the second network has nothing to show: back to the first
    // The attempt is recorded for the second network even though nothing came up.
    EXPECT_EQ(AdEvents("show/interstitial/Tarvo/Tarvo_Interstitial"), 1);
    EXPECT_TRUE(ZVK_Admob::Interstitial_HighEcpm);
    EXPECT_FALSE(ZVK_Admob::TarvoAds);
    LoadInterstitial();
    admob->showInterstitialAD();
    EXPECT_TRUE(OverlayShown());
    network().Close();
    Frames(2);

    // The rewarded format goes through the same switch with its own flags. Neither the failed show
    // nor the empty one that follows may pay, so the counter shared by both callbacks stays 0.
    network().FailNextShow(AdFormat::Rewarded);
    int rewards = 0;
    admob->showRewardVideo([&] { ++rewards; });
    Frames(2);
    EXPECT_TRUE(ZVK_Admob::TarvoRewarded);
    admob->showRewardVideo([&] { ++rewards; });  // handed back, and a new one asked for
    EXPECT_TRUE(ZVK_Admob::RewardVideo_High_Ecpm);
    Frames(2);
    EXPECT_TRUE(admob->checkRewardAD());
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdMediationTest, SecondNetworkCompletionPaysTheRewardedRequestOnce) {
    MakeManager(false);
    // Puts the flags where a failed show would leave them. The request below then finds the second
    // network empty and hands the format back unpaid, so the test has to set the flags again
    // before it can report a completion.
    ZVK_Admob::RewardVideo_High_Ecpm = false;
    ZVK_Admob::TarvoRewarded = true;
    int rewards = 0;
    admob->showRewardVideo([&] { ++rewards; });
    ZVK_Admob::RewardVideo_High_Ecpm = false;  // as if the second network were showing it
    ZVK_Admob::TarvoRewarded = true;
    // Installs the pending reward directly, as no advert of the second network is really on screen
    // to do it.
    admob->NotifyReward = [&] { ++rewards; };
    admob->OnTarvoAdsShowComplete(admob->ADMOB_ID.Tarvo_RewardedVideo);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ZVK_Admob::RewardVideo_High_Ecpm);
    EXPECT_FALSE(ZVK_Admob::TarvoRewarded);
    // Paying uses the pending reward up, so a repeated completion for the same unit leaves the
    // count at 1.
    admob->OnTarvoAdsShowComplete(admob->ADMOB_ID.Tarvo_RewardedVideo);
    EXPECT_EQ(rewards, 1);
    // Completions are told apart by unit id. The message looked for next stems from the calls
    // above, since the log is not cleared in between.
    admob->OnTarvoAdsShowComplete("SomeOtherUnit");
    EXPECT_TRUE(log.Contains("Tarvo Ads Rewarded Ad Completed"));

    // An interstitial completion has no reward to pay; it gives the turn back to the first network
    // and frees the status for a new load.
    ZVK_Admob::Interstitial_HighEcpm = false;
    ZVK_Admob::TarvoAds = true;
    admob->OnTarvoAdsShowComplete(admob->ADMOB_ID.Tarvo_Interstitial_ID);
    EXPECT_TRUE(ZVK_Admob::Interstitial_HighEcpm);
    EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::NotLoaded);
}

TEST_F(AdMediationTest, AppOpenShowsOnResumeWithinItsFourHourHold) {
    network().SetFill(std::nullopt, true);
    MakeManager();
    appOpen->LoadAppOpenAd();
    Frames(3);
    ASSERT_TRUE(appOpen->IsAdAvailable());
    world.SetApplicationPaused(true);
    EXPECT_FALSE(OverlayShown()) << "pausing does nothing";
    world.SetApplicationPaused(false);
    EXPECT_TRUE(OverlayShown());
    network().Close();
    Frames(4);
    ASSERT_TRUE(appOpen->IsAdAvailable()) << "the next one loaded after the close";

    // The hold is four hours, 14400 s, so 14401 s is just past it. The replacement advert was
    // already loaded before this jump, so its full hold has run out.
    clock.AdvanceSeconds(4 * 3600 + 1);
    Frames(1);
    EXPECT_FALSE(appOpen->IsAdAvailable());
    // Earlier loads wrote the same line, so it has to go before checking that this resume adds
    // none.
    log.Clear();
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(log.Contains("Loading the app open ad.")) << "an expired advert starts no load";
}

// Showing a rewarded advert sets AdShowing, and finishing the advert does not clear it; the next
// resume does, and stays silent in exchange. The app-open advert is held all along, so the second
// resume can show it without a new load.
TEST_F(AdMediationTest, NoAppOpenOnTheFirstResumeAfterTheGameShowedAFullScreenAdvert) {
    network().SetFill(std::nullopt, true);
    MakeManager();
    appOpen->LoadAppOpenAd();
    Frames(3);
    admob->showRewardVideo([] {});
    EXPECT_TRUE(appOpen->AdShowing);
    network().Finish();
    Frames(3);
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_FALSE(OverlayShown()) << "the game sent the player away itself";
    EXPECT_FALSE(appOpen->AdShowing) << "consumed by one resume";
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_TRUE(OverlayShown());
}

TEST_F(AdMediationTest, BannersShowOnlyOnceLoadedAndWithTheShowGuard) {
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    // Looks for the world object in which a banner is drawn. It exists only while the banner is
    // visible, so a loaded but hidden banner counts as not drawn.
    auto drawn = [this](const char* unit) {
        return world.Find(adnet::BannerView::ObjectName(unit)) != nullptr;
    };
    EXPECT_FALSE(drawn("houndtown/banner-1")) << "created hidden";
    admob->showBanner1();
    EXPECT_TRUE(drawn("houndtown/banner-1"));
    admob->hideBanner1();
    Frames(1);  // a hidden banner's drawing goes at the end of the frame
    EXPECT_FALSE(drawn("houndtown/banner-1"));
    // Turns banners off from the manager's side while the banner stays loaded, so the refusal
    // comes from the switch and not from a lack of fill.
    admob->ServerAds = false;
    admob->showBanner1();
    Frames(1);
    EXPECT_FALSE(drawn("houndtown/banner-1")) << "the remote switch keeps banners off";
    admob->ServerAds = true;
    EXPECT_TRUE(ZVK_Admob::isMediumBannerLoaded);
    EXPECT_EQ(log.Count("ZVK_Admob_MB_LoadRequest_M_Ecpm"), 2)
        << "the first medium banner to load is replaced by a second request";
    admob->showBigBannerAD(4);
    EXPECT_TRUE(drawn("houndtown/medium-banner"));
    admob->hideBigBanner();
    Frames(1);
    EXPECT_FALSE(drawn("houndtown/medium-banner"));
}

// Repeats the full load, show and close cycle 20 times with a reader running in every frame, to
// give a badly timed write many chances to collide. Run under a thread checker, this is where a
// handler touching shared state directly would surface.
TEST_F(AdMediationTest, AdEventHandOverRunsHandlersOffTheMainThreadAndStateOnIt) {
    network().SetFill(std::nullopt, true);
    MakeManager(false);
    world.CreateObject("Reader").AddComponent<StateReader>();
    admob->AdFrequency = 0;
    const std::thread::id main = std::this_thread::get_id();
    for (int round = 0; round < 20; ++round) {
        LoadInterstitial();
        std::thread::id eventThread;
        adnet::FullScreenAd& advert = *admob->Interstitial_High_Ecpm;
        // The capture copies the manager's own handler before the assignment replaces it, so the
        // wrapper notes the calling thread and the manager still gets its event.
        advert.OnAdPaid = [&eventThread, paid = advert.OnAdPaid](adnet::AdValue value) {
            eventThread = std::this_thread::get_id();
            paid(value);
        };
        admob->showInterstitialAD();
        Frames(1);
        network().Close();
        Frames(2);
        EXPECT_EQ(ZVK_Admob::interstitial_Status, AdsLoadingStatus::NotLoaded);
        admob->showRewardVideo([] {});
        Frames(1);
        network().Finish();
        Frames(4);
        EXPECT_TRUE(admob->checkRewardAD()) << "the next one loaded after the close";
        EXPECT_NE(eventThread, main);
    }
}

TEST_F(AdMediationTest, AnswersArrivingAfterTheManagerWentReachNothing) {
    network().SetFill(std::nullopt, true);
    MakeManager();
    // Slow answers are set only now, after initialisation has had its quick ones. The two requests
    // below are still pending when their owners go: at about 16.7 ms a frame, the 40 frames at the
    // end last some 667 ms, well beyond the 500 ms wait.
    network().SetLatencyMs(500);
    admob->loadInterstitialAD();
    appOpen->LoadAppOpenAd();
    world.Destroy(admob->gameObject());
    Frames(1);
    world.ClearScene();  // the graveyard goes too
    Frames(40);          // the answers come, to no one
    EXPECT_EQ(ZVK_Admob::Inctance, nullptr);
    EXPECT_EQ(ZVK_appOpenHandler::Instance, nullptr);
}

// The launch's remote values rule the window and the master switch; the end of their fetch
// initialises the network a second time, whether it worked or not.
TEST_F(AdMediationTest, RemoteValuesSetTheWindowAndTheSwitchAndTheirFetchReinitialises) {
    struct Case {
        const char* document;
        float menuGap;
        float gameplayGap;
        bool serverAds;
    };
    // The first document sets both windows: 60 s in the menu and 30 s in play. The second leaves
    // the menu window out, which yields 0 and not the default 20. In the third round the fetch
    // fails, so both windows keep 20 s and adverts stay on.
    for (const Case& c : {Case{R"({"ADSSwitch": true, "AdFrequencyTime": 30,
                                   "MenuAdFrequencyTime": 60})",
                               60, 30, true},
                          Case{R"({"ADSSwitch": false, "AdFrequencyTime": 30})", 0, 30, false},
                          Case{"", 20, 20, true}}) {
        SCOPED_TRACE(c.document);
        network().SetFill(std::nullopt, true);
        MakeManager(false, c.document);
        Frames(6);  // defaults, fetch, activation, the network's second answer
        // One initialisation comes from the manager's start and one from the end of the fetch,
        // including the fetch that fails.
        EXPECT_EQ(log.Count("ZVK_ ZVK_AdmobInitializing"), 2);
        EXPECT_FLOAT_EQ(ZVK_RemoteConfigManager::Inctance->AdFrequency, c.menuGap);

        // The analytics events of earlier rounds are still there, so the check below uses the
        // difference.
        const int shownBefore = AdEvents("show/interstitial/Admob/Admob_Interstitial");
        LoadInterstitial();
        // One second short of the menu window: 59 s of 60 and 19 s of 20 are refused as too early.
        // In the round with the switch off, that line must not appear at all.
        admob->CurrentTime = c.menuGap - 1;
        admob->showInterstitialAD();
        EXPECT_EQ(log.Contains("Frequency Ad Return"), c.serverAds && c.menuGap > 0);
        admob->SetGamePlayFrequency();
        EXPECT_FLOAT_EQ(ZVK_RemoteConfigManager::Inctance->AdFrequency, c.gameplayGap);
        // Exactly the length of the window is enough: 30 s passes a 30 s window.
        admob->CurrentTime = c.gameplayGap;
        admob->showInterstitialAD();
        EXPECT_EQ(OverlayShown(), c.serverAds);
        EXPECT_EQ(AdEvents("show/interstitial/Admob/Admob_Interstitial") - shownBefore,
                  c.serverAds ? 1 : 0);
        if (OverlayShown()) network().Close();
        admob->showBanner1();
        // The banner object exists even with the switch off; only its visibility differs.
        ASSERT_TRUE(admob->SmallBanner_L_Medium_Ecpm);
        EXPECT_EQ(admob->SmallBanner_L_Medium_Ecpm->visible(), c.serverAds);

        // Both objects must go before the next round builds its own. The admob pointer is stale
        // from here until MakeManager sets it again.
        world.Destroy(admob->gameObject());
        world.Destroy(*world.Find("OnlineServices"));
        Frames(2);
        log.Clear();
    }
}

// With the switch on (the shipped default) the advert log is silent; the platform log and
// the analytics are not.
TEST_F(AdMediationTest, TheLogSwitchSilencesTheAdvertLogOnly) {
    network().SetFill(std::nullopt, true);
    GameObject& object = world.CreateObject("AdsManager");
    // Builds the manager by hand, because MakeManager turns the advert log on and this test needs
    // the default.
    admob = &object.AddComponent<ZVK_Admob>();
    Frames(3);
    admob->AdFrequency = 0;
    LoadInterstitial();
    admob->showInterstitialAD();
    Frames(2);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(log.Count("ZVK_"), 0);
    EXPECT_EQ(AdEvents("show/interstitial/Admob/Admob_Interstitial"), 1);
    network().Close();
    // The show above has just restarted the window, so with 20 s required this attempt is refused.
    admob->AdFrequency = 20;
    admob->showInterstitialAD();
    EXPECT_TRUE(log.Contains("Frequency Ad Return"));
    world.Destroy(object);
    Frames(1);
    // The flag is static and outlives the manager, so destroying the manager has to reset it or
    // the silence would carry over.
    EXPECT_FALSE(ZVK_Admob::Logs) << "no manager: the lines are written again";
}
