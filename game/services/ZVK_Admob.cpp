/*
 * Drives full-screen adverts through one cycle: a guarded load asks the network, the answer is
 * posted to the main loop and stored there, handlers are bound, and a later call shows the advert.
 * Banners instead load hidden and are switched on and off. Handlers may log on the network's
 * thread but post their state changes, which are dropped once OnDestroy has reset alive_.
 * Statuses, retry lists and the flags choosing between first and second network are class-wide,
 * reset in Awake. Rewards are noted when granted and paid when the advert closes.
 */
#include "game/services/ZVK_Admob.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/services/MainLoopPoster.h"
#include "game/services/PreferenceManager.h"
#include "game/services/ZVK_Logger.h"
#include "game/services/ZVK_Logging.h"
#include "game/services/ZVK_RemoteConfigManager.h"
#include "game/services/ZVK_appOpenHandler.h"
#include "packages/adnetwork/AdError.h"
#include "packages/adnetwork/AdNetwork.h"
#include "packages/adnetwork/BannerView.h"
#include "packages/adnetwork/FullScreenAd.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/toast/Toast.h"

namespace ZVK_Mediation {

using adnet::AdError;
using adnet::AdFormat;
using adnet::AdRequest;
using adnet::BannerView;
using adnet::FullScreenAd;

namespace {

// The product is 3,600,000,000, more than a 32-bit int can hold (2,147,483,647), so the
// multiplication starts from an int64_t.
constexpr int64_t kMicrosPerHour = int64_t{3600} * 1000000;
constexpr const char* kNotAvailable = " Ads Not Available ";
constexpr const char* kNoSecondNetwork = "no second ad network is wired";

// The advert log vocabulary, free log lines and prefixed log lines, all behind the ads log
// switch; they may be written on the network's thread.
void Event(ZVK_AdmobEvents value) {
    ZVK_Logger::ZVK_LogSender(value);
}
void Line(const std::string& text) {
    ZVK_Logging::Log(text);
}
void Prefixed(const std::string& text) {
    ZVK_Logger::ZVK_LogEvent(text);
}

// The analytics advert event of a show; main thread only.
void AdvertShown(AdType type, const char* sdk, const char* placement) {
    ProgressAnalytics::NewAdEvent(AdAction::Show, type, sdk, placement);
}

bool AdsOn() {
    return PreferenceManager::GetAdsStatus();
}

bool Reachable() {
    return engine::Device::Facts().internetReachable;
}

// Drops the oldest entry and accepts an empty list. One load adds one entry, while the impression,
// opened and closed handlers each remove one: with a single entry the first of them empties the
// list and the other two find nothing to do.
void RemoveOne(std::vector<std::function<void()>>& list) {
    if (!list.empty()) list.erase(list.begin());
}

// Runs every entry once; entries added meanwhile wait for the next run.
void RunAll(std::vector<std::function<void()>>& list) {
    // The loop walks a copy because an entry such as loadInterstitialAD may push onto the same
    // list, and growing a vector would invalidate the iterators. The entries stay in the list
    // afterwards.
    const std::vector<std::function<void()>> entries = list;
    for (const auto& entry : entries) entry();
}

// The amount is printed in micros, unscaled: 2500 with currency USD gives "Interstitial ad paid
// 2500 USD."
std::string Paid(const char* what, const adnet::AdValue& value) {
    return std::string(what) + " paid " + std::to_string(value.valueMicros) + " " +
           value.currencyCode + ".";
}

void SetAdShowing() {
    if (ZVK_appOpenHandler::Instance) ZVK_appOpenHandler::Instance->AdShowing = true;
}

}  // namespace

ZVK_Admob::ZVK_Admob() = default;
ZVK_Admob::~ZVK_Admob() = default;

// These fields belong to the class, so they outlive one manager. Without the reset a new manager
// would start from its predecessor's statuses, and the retry lists would still hold lambdas that
// captured the old object's `this`.
void ZVK_Admob::ResetClassState() {
    interstitial_Status = rewardADs_Status = rewardInterstitial_Status =
        AdsLoadingStatus::NotLoaded;
    smallBanner_Status = small2ndBanner_Status = bigBanner_Status = AdsLoadingStatus::NotLoaded;
    isSmallBannerLoadedFirst = isSmallBannerLoadedSecond = isMediumBannerLoaded = false;
    Int_Tarvo.clear();
    RewardVideo_Tarvo.clear();
    Interstitial_HighEcpm = RewardVideo_High_Ecpm = true;
    TarvoAds = TarvoRewarded = false;
    NotifyReward = nullptr;
    isFirebaseInitialized = false;
}

// --- life ---

void ZVK_Admob::Awake() {
    ResetClassState();
    Inctance = this;
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
    world().DontDestroyOnLoad(gameObject());
    Logs = disbaleLogMode;
    // The ids must be chosen here, because Start goes straight on to LoadAd, which reads
    // ADMOB_ID.appOpenID.
    ADMOB_ID = testingMode ? TestAdmob_ID : AndroidAdmob_ID;
}

void ZVK_Admob::Start() {
    InitAdmob();
    InitializeFirebase();
    LoadAd();
}

// The remote values start themselves; the manager listens for the end of their fetch, on
// every path of which the network is initialised again.
void ZVK_Admob::InitializeFirebase() {
    ZVK_RemoteConfigManager* remote = ZVK_RemoteConfigManager::Inctance;
    // Remembering the remote manager keeps a repeated call from adding a second listener, which
    // would run InitAdmob twice for one fetch. Without a remote manager the InitAdmob call made by
    // Start is the one that counts.
    if (!remote || remote == remoteValues_) return;
    remoteValues_ = remote;
    initAdmobListener_ = remote->AddInitAdmobListener([this] { InitAdmob(); });
}

// The remote manager's value wins as soon as that manager exists; this component's own field is
// the fallback. AdFrequencyInForce follows the same rule, so changing the local field alone has no
// effect while a remote manager is present.
bool ZVK_Admob::ServerAdsInForce() const {
    const ZVK_RemoteConfigManager* remote = ZVK_RemoteConfigManager::Inctance;
    return remote ? remote->ServerAds : ServerAds;
}

float ZVK_Admob::AdFrequencyInForce() const {
    const ZVK_RemoteConfigManager* remote = ZVK_RemoteConfigManager::Inctance;
    return remote ? remote->AdFrequency : AdFrequency;
}

// Both holders are told, since AdFrequencyInForce reads the remote manager's value when there is
// one and the local field when there is not.
void ZVK_Admob::SetGamePlayFrequency() {
    AdFrequency = GamePlayAdFrequency;
    if (ZVK_RemoteConfigManager* remote = ZVK_RemoteConfigManager::Inctance)
        remote->SetGamePlayFrequency();
}

void ZVK_Admob::Update() {
    // Time since the last interstitial attempt, which showInterstitialAD compares with the
    // frequency and sets back to 0.
    CurrentTime += engine::Time::deltaTime();
}

void ZVK_Admob::OnDestroy() {
    // The stored pointer is followed only while it is still the current remote manager. Otherwise
    // it may point at an object that no longer exists, so it is just dropped.
    if (remoteValues_ && remoteValues_ == ZVK_RemoteConfigManager::Inctance)
        remoteValues_->RemoveInitAdmobListener(initAdmobListener_);
    remoteValues_ = nullptr;
    // A newer manager may have taken over Inctance in its own Awake before this one is destroyed;
    // its registration and log switch must then be left alone.
    if (Inctance == this) {
        Inctance = nullptr;
        Logs = false;  // the next manager's switch; until then lines are written
    }
    alive_.reset();
}

// Call it on the main thread, in the capture list of a network callback and not inside the body.
// The callback then owns its copy of the poster and only passes `this` along, without reading the
// component on the network's thread.
MainLoopPoster ZVK_Admob::Deferrer() {
    return MainLoopPoster(world().executor(), alive_);
}

// --- initialisation ---

void ZVK_Admob::InitAdmob() {
    Event(ZVK_Initializing);
    adnet::AdNetwork* network = adnet::AdNetwork::Current();
    if (!network) return;
    // The ready adapters' names are copied out at once, because `status` is a reference that
    // belongs to the network's call. Everything that changes the manager waits for the post. This
    // can run more than once: from Start and again at the end of a remote fetch.
    network->Initialize([this, post = Deferrer()](const adnet::InitializationStatus& status) {
        std::vector<std::string> ready;
        for (const auto& [name, adapter] : status)
            if (adapter.ready) ready.push_back(name);
        post([this, ready] {
            for (const std::string& name : ready) {
                Event(ZVK_Initialized);
                CheckAdapter(name);
            }
        });
    });
}

void ZVK_Admob::CheckAdapter(const std::string& name) {
    auto loadAll = [this] {
        // Must come before the loads, as loadRewardInt and loadRewardVideoAD return at once while
        // it is false. No interstitial is requested here; that is left to callers of
        // loadInterstitialAD.
        isAdmobInitialized = true;
        loadBanner1();
        loadBanner2();
        loadBigBannerAD();
        loadRewardInt();
        loadRewardVideoAD();
    };
    if (name.find("ExampleClass") != std::string::npos) loadAll();
    if (name.find("MobileAds") != std::string::npos) loadAll();
}

// Gate for showing interstitials and banners: adverts not removed, the network ready, and the
// server switch on. The rewarded shows do not ask it, and their loads skip the AdsOn test too, so
// a player who has removed adverts can still take a rewarded offer.
bool ZVK_Admob::ShowGuard() const {
    return AdsOn() && isAdmobInitialized && ServerAdsInForce();
}

// --- interstitial ---

bool ZVK_Admob::checkInterstitialAD() {
    return Interstitial_High_Ecpm && Interstitial_High_Ecpm->CanShowAd();
}

void ZVK_Admob::showInterstitialAD() {
    if (!ShowGuard()) return;
    const float frequency = AdFrequencyInForce();
    // With a frequency of 30, a call 12 s after the last attempt returns here and one at 31 s goes
    // on. A frequency of 0 holds nothing back.
    if (CurrentTime < frequency && frequency != 0.0f) {
        engine::Log::Info("Frequency Ad Return");
        return;
    }
    // The wait restarts before the readiness check below, so an attempt that finds no advert
    // loaded also counts as one.
    CurrentTime = 0.0f;
    if (Interstitial_HighEcpm) {
        if (!checkInterstitialAD()) return;
        SetAdShowing();
        Event(ZVK_Interstitial_WillDisplay_High_Ecpm);
        AdvertShown(AdType::Interstitial, "Admob", "Admob_Interstitial");
        Interstitial_High_Ecpm->Show();
    } else if (TarvoAds) {
        SetAdShowing();
        Prefixed("tarvo_interstitial_loaded");
        AdvertShown(AdType::Interstitial, "Tarvo", "Tarvo_Interstitial");
        // No second network shows anything here: the attempt is reported as a failed show straight
        // away. That sets Interstitial_HighEcpm again and clears TarvoAds, so the next load and
        // show go back to the first network.
        OnTarvoAdsShowFailure(ADMOB_ID.Tarvo_Interstitial_ID, kNoSecondNetwork);
    }
}

void ZVK_Admob::loadInterstitialAD() {
    // One request at a time and none while a showable advert is held. Callers may therefore ask
    // freely, for instance each time a screen opens.
    if (!isAdmobInitialized || checkInterstitialAD() ||
        interstitial_Status == AdsLoadingStatus::Loading || !AdsOn() || !Reachable())
        return;
    if (Interstitial_HighEcpm) {
        // Queued so that a later failure to display can run the load again through RunAll. The
        // handlers bound in BindInterstitial take entries off as the advert is shown.
        Int_Tarvo.push_back([this] { loadInterstitialAD(); });
        Event(ZVK_LoadInterstitial_High_Ecpm);
        interstitial_Status = AdsLoadingStatus::Loading;
        FullScreenAd::Load(AdFormat::Interstitial, ADMOB_ID.interstitialID, AdRequest{},
                           [this, post = Deferrer()](std::shared_ptr<FullScreenAd> loaded,
                                                     std::optional<AdError> error) {
                               // The advert and the error are copied into the posted work because
                               // the callback's arguments are gone by the time it runs. The error
                               // pointer passed on is valid for that call only.
                               post([this, loaded, error] {
                                   OnInterstitialLoaded(loaded, error ? &*error : nullptr);
                               });
                           });
    } else if (TarvoAds) {
        Prefixed("Load_Tarvo_Int");
    }
}

void ZVK_Admob::OnInterstitialLoaded(std::shared_ptr<FullScreenAd> loaded, const AdError* error) {
    if (error || !loaded) {
        Prefixed(error ? "Interstitial ad failed to load an ad with error : " + error->ToString()
                       : "Unexpected error: Interstitial load event fired with null ad and null "
                         "error.");
        // Back to NotLoaded, since a status left at Loading would make loadInterstitialAD refuse
        // later requests. The first network stays selected: failing to load, unlike failing to
        // display, does not switch networks.
        interstitial_Status = AdsLoadingStatus::NotLoaded;
        return;
    }
    Prefixed("Interstitial ad loaded with response : " + loaded->GetResponseInfo());
    Interstitial_High_Ecpm = loaded;
    BindInterstitial(*loaded);
}

// Attaches the event handlers for one loaded advert. Posted work that captures nothing touches
// class-wide state alone; where the advert pointer is needed, `this` is captured as well. No
// handler captures the advert itself, so there is no ownership cycle to keep it alive.
void ZVK_Admob::BindInterstitial(FullScreenAd& advert) {
    advert.OnAdPaid = [](adnet::AdValue value) { Prefixed(Paid("Interstitial ad", value)); };
    advert.OnAdImpressionRecorded = [post = Deferrer()] {
        Prefixed("Interstitial ad recorded an impression.");
        post([] {
            if (!Interstitial_HighEcpm) return;
            interstitial_Status = AdsLoadingStatus::Loaded;
            Event(ZVK_Interstitial_Loaded_High_Ecpm);
            RemoveOne(Int_Tarvo);
            Interstitial_HighEcpm = true;
            TarvoAds = false;
        });
    };
    advert.OnAdClicked = [] { Prefixed("Interstitial ad was clicked."); };
    advert.OnAdFullScreenContentOpened = [post = Deferrer()] {
        Prefixed("Interstitial ad full screen content opened.");
        post([] {
            interstitial_Status = AdsLoadingStatus::NotLoaded;
            if (!Interstitial_HighEcpm) return;
            Event(ZVK_Interstitial_Displayed_High_Ecpm);
            RemoveOne(Int_Tarvo);
        });
    };
    advert.OnAdFullScreenContentClosed = [this, post = Deferrer()] {
        Prefixed("Interstitial ad full screen content closed.");
        post([this] {
            Event(ZVK_Interstitial_Closed_High_Ecpm);
            interstitial_Status = AdsLoadingStatus::NotLoaded;
            if (!Interstitial_HighEcpm) return;
            // A shown advert is spent. Letting go of it makes checkInterstitialAD false, which
            // loadInterstitialAD needs before it will ask for another. Unlike the rewarded
            // formats, closing does not request the next one.
            if (Interstitial_High_Ecpm) Interstitial_High_Ecpm->Destroy();
            Interstitial_High_Ecpm.reset();
            RemoveOne(Int_Tarvo);
            Interstitial_HighEcpm = true;
            TarvoAds = false;
        });
    };
    advert.OnAdFullScreenContentFailed = [post = Deferrer()](AdError error) {
        Prefixed("Interstitial ad failed to open full screen content with error : " +
                 error.ToString());
        post([] {
            if (!Interstitial_HighEcpm) return;
            interstitial_Status = AdsLoadingStatus::NoInventory;
            Event(ZVK_Interstitial_NoInventory_High_Ecpm);
            // From here the second network is selected. The flags must change before RunAll,
            // because the queued loadInterstitialAD calls read them: with the new values they
            // reach the TarvoAds branch, where they log a line and request nothing from the first
            // network.
            Interstitial_HighEcpm = false;
            TarvoAds = true;
            RunAll(Int_Tarvo);
        });
    };
}

// --- rewarded video ---

bool ZVK_Admob::checkRewardAD() {
    return rewardBasedVideo && rewardBasedVideo->CanShowAd();
}

void ZVK_Admob::loadRewardVideoAD() {
    if (!isAdmobInitialized || checkRewardAD() || rewardADs_Status == AdsLoadingStatus::Loading ||
        !Reachable())
        return;
    // After a failed display this flag is false, so the entries run by RunAll(RewardVideo_Tarvo)
    // come back from here without a request. Loading resumes once showRewardVideo has switched
    // back to the first network.
    if (!RewardVideo_High_Ecpm) return;
    RewardVideo_Tarvo.push_back([this] { loadRewardVideoAD(); });
    Event(ZVK_LoadRewardedVideo_High_Ecpm);
    rewardADs_Status = AdsLoadingStatus::Loading;
    FullScreenAd::Load(
        AdFormat::Rewarded, ADMOB_ID.rewardedVideo, AdRequest{},
        [this, post = Deferrer()](std::shared_ptr<FullScreenAd> loaded,
                                  std::optional<AdError> error) {
            post([this, loaded, error] { OnRewardedLoaded(loaded, error ? &*error : nullptr); });
        });
}

// A failed load leaves the format free for the next request: a rewarded offer tapped later
// asks again.
void ZVK_Admob::OnRewardedLoaded(std::shared_ptr<FullScreenAd> loaded, const AdError* error) {
    if (error || !loaded) {
        Line(error ? "Rewarded ad failed to load an ad with error : " + error->ToString()
                   : "Unexpected error: Rewarded load event fired with null ad and null error.");
        rewardADs_Status = AdsLoadingStatus::NotLoaded;
        return;
    }
    Line("Rewarded ad loaded with response : " + loaded->GetResponseInfo());
    rewardBasedVideo = loaded;
    BindRewarded(*loaded);
}

void ZVK_Admob::showRewardVideo(RewardUserDelegate _delegate) {
    if (RewardVideo_High_Ecpm) {
        // One delegate slot serves both rewarded formats, so a new request replaces the delegate
        // of the one before.
        NotifyReward = std::move(_delegate);
        Event(ZVK_ShowRewardedVideo_High_Ecpm);
        if (rewardBasedVideo) {
            if (!rewardBasedVideo->CanShowAd()) return;
            SetAdShowing();
            Event(ZVK_RewardedVideo_WillDisplay_High_Ecpm);
            AdvertShown(AdType::RewardedVideo, "Admob", "Admob_Rewarded");
            // Cleared before Show so that a reward granted by an earlier advert cannot pay for
            // this one. The flag is shared with the rewarded interstitial.
            rewardEarned_ = false;
            rewardBasedVideo->Show([this, post = Deferrer()](adnet::Reward reward) {
                Line("Rewarded ad granted a reward: " + std::to_string(reward.amount) + " " +
                     reward.type);
                // The grant is only noted here. The delegate runs from the closed handler through
                // PayEarnedReward, so the game gets its reward after the advert has left the
                // screen; an advert closed without a grant pays nothing.
                post([this] { rewardEarned_ = true; });
            });
            return;
        }
    } else if (TarvoRewarded) {
        SetAdShowing();
        NotifyReward = std::move(_delegate);
        // Reports the failed show at once, which selects the first network again. It has to
        // precede the load on the next line, because loadRewardVideoAD returns early while
        // RewardVideo_High_Ecpm is false.
        OnTarvoAdsShowFailure(ADMOB_ID.Tarvo_RewardedVideo, kNoSecondNetwork);
        loadRewardVideoAD();  // back on the first network: one for the next request
        return;
    }
    Toast::Show(kNotAvailable);
    loadRewardVideoAD();
}

void ZVK_Admob::PayEarnedReward(bool earned) {
    if (!earned) return;
    // The delegate is taken out of the slot before it is called. It can then be paid once only,
    // and if it starts another rewarded show from inside, the delegate stored by that show is not
    // wiped on return. Moving does not promise an empty source, hence the explicit null.
    RewardUserDelegate reward = std::move(NotifyReward);
    NotifyReward = nullptr;
    if (reward) reward();
}

void ZVK_Admob::BindRewarded(FullScreenAd& advert) {
    advert.OnAdPaid = [](adnet::AdValue) {};
    advert.OnAdImpressionRecorded = [post = Deferrer()] {
        Line("Rewarded ad recorded an impression.");
        post([] {
            if (!RewardVideo_High_Ecpm) return;
            RemoveOne(RewardVideo_Tarvo);
            rewardADs_Status = AdsLoadingStatus::Loaded;
            TarvoRewarded = false;
            Event(ZVK_RewardedVideo_Loaded_High_Ecpm);
        });
    };
    advert.OnAdClicked = [] { Line("Rewarded ad was clicked."); };
    advert.OnAdFullScreenContentOpened = [post = Deferrer()] {
        Line("Rewarded ad full screen content opened.");
        post([] {
            if (!RewardVideo_High_Ecpm) return;
            RemoveOne(RewardVideo_Tarvo);
            rewardADs_Status = AdsLoadingStatus::NotLoaded;
            Event(ZVK_RewardedVideo_Displayed_High_Ecpm);
        });
    };
    advert.OnAdFullScreenContentClosed = [this, post = Deferrer()] {
        Line("Rewarded ad full screen content closed.");
        post([this] {
            if (!RewardVideo_High_Ecpm) return;
            RemoveOne(RewardVideo_Tarvo);
            rewardADs_Status = AdsLoadingStatus::NotLoaded;
            Line("GR >> Admob:rad:Closed_H_Ecpm");
            Event(ZVK_RewardedVideo_Closed_High_Ecpm);
            // The order matters: the spent advert goes first, so that a delegate asking for
            // another show sees none left instead of showing this one again. The load comes last;
            // if the delegate has already started one, the Loading status turns this second
            // request away.
            rewardBasedVideo.reset();
            PayEarnedReward(rewardEarned_);
            loadRewardVideoAD();
        });
    };
    advert.OnAdFullScreenContentFailed = [this, post = Deferrer()](AdError error) {
        Line("Rewarded ad failed to open full screen content with error : " + error.ToString());
        post([this] {
            if (!RewardVideo_High_Ecpm) return;
            rewardBasedVideo.reset();  // spent: it must not keep the next one from loading
            rewardADs_Status = AdsLoadingStatus::NoInventory;
            Event(ZVK_RewardedVideo_NoInventory_High_Ecpm);
            // Selects the second network for rewarded video. The next showRewardVideo call then
            // takes its TarvoRewarded branch, which switches back and loads afresh.
            RewardVideo_High_Ecpm = false;
            TarvoRewarded = true;
            RunAll(RewardVideo_Tarvo);
        });
    };
}

// --- rewarded interstitial ---

bool ZVK_Admob::checkRewardIntAD() {
    // Relies on the flag that is set when an advert is stored and cleared when it is closed or
    // fails, not on CanShowAd as the other two checks do.
    return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded;
}

void ZVK_Admob::loadRewardInt() {
    if (!isAdmobInitialized || checkRewardIntAD() ||
        rewardInterstitial_Status == AdsLoadingStatus::Loading || !Reachable())
        return;
    Event(ZVK_LoadRewardedInterstitialAd_H_ECPM);
    rewardInterstitial_Status = AdsLoadingStatus::Loading;
    FullScreenAd::Load(AdFormat::RewardedInterstitial, ADMOB_ID.rewardInterstitial, AdRequest{},
                       [this, post = Deferrer()](std::shared_ptr<FullScreenAd> loaded,
                                                 std::optional<AdError> error) {
                           post([this, loaded, error] {
                               OnRewardedInterstitialLoaded(loaded, error ? &*error : nullptr);
                           });
                       });
}

void ZVK_Admob::OnRewardedInterstitialLoaded(std::shared_ptr<FullScreenAd> loaded,
                                             const AdError* error) {
    if (error || !loaded) {
        Line(error
                 ? "Rewarded interstitial ad failed to load an ad with error : " + error->ToString()
                 : "Unexpected error: Rewarded interstitial load event fired with null ad and "
                   "null error.");
        // Leaving Loading lets a later showRewardInt, which finds no advert, request one again.
        rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
        return;
    }
    Line("Rewarded interstitial ad loaded with response : " + loaded->GetResponseInfo());
    rewardedInterstitialAd = loaded;
    rewardedInterstitialHighECPMLoaded = true;
    BindRewardedInterstitial(*loaded);
}

void ZVK_Admob::showRewardInt(RewardUserDelegate _delegate) {
    NotifyReward = std::move(_delegate);
    Event(ZVK_ShowRewardedInterstitialAd_H_ECPM);
    if (!rewardedInterstitialAd) {
        Toast::Show(kNotAvailable);
        loadRewardInt();
        return;
    }
    if (!rewardedInterstitialHighECPMLoaded) return;
    SetAdShowing();
    // Reported under the rewarded video type; the placement name is what tells the two formats
    // apart in the analytics.
    AdvertShown(AdType::RewardedVideo, "Admob", "Admob_Rewarded_inter");
    rewardEarned_ = false;
    rewardedInterstitialAd->Show(
        [this, post = Deferrer()](adnet::Reward) { post([this] { rewardEarned_ = true; }); });
}

void ZVK_Admob::BindRewardedInterstitial(FullScreenAd& advert) {
    advert.OnAdPaid = [](adnet::AdValue) {};
    advert.OnAdImpressionRecorded = [] {
        Line("Rewarded interstitial ad recorded an impression.");
    };
    advert.OnAdClicked = [] { Line("Rewarded interstitial ad was clicked."); };
    advert.OnAdFullScreenContentOpened = [post = Deferrer()] {
        Line("Rewarded interstitial ad has presented.");
        post([] {
            rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
            Event(ZVK_RewardedInterstitialAdDisplayed_H_ECPM);
        });
    };
    advert.OnAdFullScreenContentClosed = [this, post = Deferrer()] {
        Line("Rewarded interstitial ad has dismissed presentation.");
        post([this] {
            rewardedInterstitialHighECPMLoaded = false;
            rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
            Event(ZVK_RewardedInterstitialAdClosed_H_ECPM);
            // Flag, status and pointer are all cleared before paying and reloading, because
            // loadRewardInt refuses while checkRewardIntAD holds or the status is Loading.
            rewardedInterstitialAd.reset();
            PayEarnedReward(rewardEarned_);
            loadRewardInt();
        });
    };
    advert.OnAdFullScreenContentFailed = [this, post = Deferrer()](AdError) {
        post([this] {
            rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
            rewardedInterstitialHighECPMLoaded = false;
            // Dropping the advert sends the next showRewardInt down its no-advert path, which
            // shows the toast and requests a new one. Nothing is reloaded here, and no second
            // network is selected for this format.
            rewardedInterstitialAd.reset();
            Line("Admob:riad:FailedToShow:HCPM");
        });
    };
}

// --- the manager's own app-open advert ---

void ZVK_Admob::LoadAd() {
    engine::Log::Info("load");
    FullScreenAd::Load(AdFormat::AppOpen, ADMOB_ID.appOpenID, AdRequest{},
                       [this, post = Deferrer()](std::shared_ptr<FullScreenAd> loaded,
                                                 std::optional<AdError> error) {
                           // A failed load ends silently and is not retried from here. A
                           // successful one is stored on the main loop, where its age is stamped
                           // at the same moment.
                           if (error || !loaded) return;
                           engine::Log::Info("App open ad loaded");
                           post([this, loaded] {
                               ad = loaded;
                               SetAppOpenHold();
                           });
                       });
}

void ZVK_Admob::SetAppOpenHold() {
    loadTime = world().clock().NowMicros();
}

bool ZVK_Admob::IsAdAvailable() const {
    // A stored advert counts as available for four hours: 4 * 3,600,000,000 = 14,400,000,000
    // microseconds after loadTime. At exactly that age it no longer does, and with no advert
    // stored the clock is not consulted.
    return ad && world().clock().NowMicros() - loadTime < int64_t{4} * kMicrosPerHour;
}

void ZVK_Admob::ShowAdIfAvailable() {
    engine::Log::Info("show");
    if (!IsAdAvailable() || isShowingAd) return;
    // Handlers are bound at show time for this format, not on loading, and have to be in place
    // before Show so that no event is missed.
    BindAppOpen(*ad);
    ad->Show();
}

void ZVK_Admob::BindAppOpen(FullScreenAd& advert) {
    advert.OnAdImpressionRecorded = [this, post = Deferrer()] {
        engine::Log::Info("Displayed app open ad");
        // Set once the impression has been recorded, not when Show is called; the closed handler
        // clears it.
        post([this] { isShowingAd = true; });
        engine::Log::Info("Recorded ad impression");
    };
    advert.OnAdFullScreenContentClosed = [this, post = Deferrer()] {
        engine::Log::Info("Closed app open ad");
        post([this] {
            // The shown advert is released before LoadAd, so IsAdAvailable answers false until the
            // replacement has arrived.
            ad.reset();
            isShowingAd = false;
            LoadAd();
        });
    };
    advert.OnAdFullScreenContentFailed = [this, post = Deferrer()](AdError) {
        post([this] {
            ad.reset();
            LoadAd();
        });
    };
}

// --- banners ---

// The two small banners differ only in their fields and log lines.
struct ZVK_Admob::SmallBannerSlot {
    // `view`, `unit` and `position` are pointers to members, resolved against an object with ->*
    // or .* when used. `status` and `loaded` are class-wide, so plain pointers will do and posted
    // work can reach them without `this`.
    std::unique_ptr<BannerView> ZVK_Admob::*view;
    std::string admobADIDs::*unit;
    int ZVK_Admob::*position;
    AdsLoadingStatus* status;
    bool* loaded;
    const char* requestLine;
    const char* loadedLine;
    const char* failedLine;
    bool failureToPlatformLog;  // the first banner's failure is an error of the platform log
};

// The slot is a function-local static, built on first use and alive until the program ends.
// LoadSmallBanner depends on that lifetime, since its callbacks keep a reference to the slot.
const ZVK_Admob::SmallBannerSlot& ZVK_Admob::FirstSmallBanner() {
    static const SmallBannerSlot slot = {&ZVK_Admob::SmallBanner_L_Medium_Ecpm,
                                         &admobADIDs::banner1,
                                         &ZVK_Admob::banner1_Position,
                                         &smallBanner_Status,
                                         &isSmallBannerLoadedFirst,
                                         "FirstSmallBanner_M_Ecpm",
                                         "FirstSmallBanner_M_Loaded_Ecpm",
                                         "FirstSmallBanner_M_Fail_Ecpm",
                                         true};
    return slot;
}

const ZVK_Admob::SmallBannerSlot& ZVK_Admob::SecondSmallBanner() {
    static const SmallBannerSlot slot = {&ZVK_Admob::SmallBanner_R_Medium_Ecpm,
                                         &admobADIDs::banner2,
                                         &ZVK_Admob::banner2_Position,
                                         &small2ndBanner_Status,
                                         &isSmallBannerLoadedSecond,
                                         "SecondSmallBanner_M_Ecpm",
                                         "2ndSmallBanner_M_Loaded_Ecpm",
                                         "2ndSmallBanner_M_Failed_Ecpm",
                                         false};
    return slot;
}

void ZVK_Admob::LoadSmallBanner(const SmallBannerSlot& slot) {
    // A later initialisation calls this again: a banner already loaded is kept, while one whose
    // load failed has its flag false and gets a new view. Replacing the view destroys the old one.
    if (!AdsOn() || *slot.loaded || *slot.status == AdsLoadingStatus::Loading || !Reachable())
        return;
    std::unique_ptr<BannerView>& view = this->*slot.view;
    view = std::make_unique<BannerView>(ADMOB_ID.*slot.unit, adnet::AdSize::Banner(),
                                        this->*slot.position);
    Line(slot.requestLine);
    BannerView::Events& events = view->events();
    // Capturing the slot by reference is sound because both slots are statics. The handlers are
    // attached before LoadAd so that an early answer is not lost.
    events.OnBannerAdLoaded = [&slot, post = Deferrer()] {
        Line("Banner view loaded an ad with response : { \"format\": \"banner\" }");
        post([&slot] {
            *slot.status = AdsLoadingStatus::Loaded;
            Line(slot.loadedLine);
            *slot.loaded = true;
        });
    };
    events.OnBannerAdLoadFailed = [&slot, post = Deferrer()](AdError error) {
        const std::string text =
            "Banner view failed to load an ad with error : " + error.ToString();
        slot.failureToPlatformLog ? engine::Log::Error(text) : Line(text);
        post([&slot] {
            *slot.status = AdsLoadingStatus::NoInventory;
            Line(slot.failedLine);
            *slot.loaded = false;
        });
    };
    view->LoadAd(AdRequest{});
    // Banners are loaded ahead of need, so they are hidden until showBanner1 or showBanner2
    // switches them on.
    view->Hide();
}

void ZVK_Admob::loadBanner1() {
    LoadSmallBanner(FirstSmallBanner());
}

void ZVK_Admob::loadBanner2() {
    LoadSmallBanner(SecondSmallBanner());
}

void ZVK_Admob::showBanner1() {
    // Hiding comes before the guard, so a call made after adverts were removed or switched off
    // still takes a visible banner down. showBanner2 works the same way.
    hideBanner1();
    if (!ShowGuard()) return;
    if (SmallBanner_L_Medium_Ecpm) {
        Line("GR >> FirstBanner_Medium_Ecpm_Show");
        SmallBanner_L_Medium_Ecpm->Hide();
        SmallBanner_L_Medium_Ecpm->Show();
        SmallBanner_L_Medium_Ecpm->SetPosition(banner1_Position);
    } else {
        // With no view yet this call only requests one, and LoadSmallBanner leaves it hidden; a
        // later showBanner1 makes it visible.
        loadBanner1();
    }
}

void ZVK_Admob::showBanner2() {
    hideBanner2();
    if (!ShowGuard()) return;
    if (SmallBanner_R_Medium_Ecpm) {
        SmallBanner_R_Medium_Ecpm->Hide();
        SmallBanner_R_Medium_Ecpm->Show();
        SmallBanner_R_Medium_Ecpm->SetPosition(banner2_Position);
        Line("SecondBanner_Medium__Ecpm_Show");
    } else {
        loadBanner2();
    }
}

void ZVK_Admob::hideBanner1() {
    if (!SmallBanner_L_Medium_Ecpm) return;
    SmallBanner_L_Medium_Ecpm->Hide();
    Line("Admob:smallBanner:Hide_M_Ecpm");
}

void ZVK_Admob::hideBanner2() {
    if (!SmallBanner_R_Medium_Ecpm) return;
    SmallBanner_R_Medium_Ecpm->Hide();
    Line("Admob:smallBanner:Hide_M_Ecpm");
}

void ZVK_Admob::loadBigBannerAD() {
    if (!AdsOn() || isMediumBannerLoaded || bigBanner_Status == AdsLoadingStatus::Loading ||
        !Reachable())
        return;
    MediumBannerMediumEcpm.reset();
    Event(ZVK_MediumBanner_Load_MediumEcpm);
    MediumBannerMediumEcpm =
        std::make_unique<BannerView>(ADMOB_ID.bigBannerID, adnet::AdSize::MediumRectangle(),
                                     static_cast<int>(adnet::AdPosition::BottomLeft));
    BannerView::Events& events = MediumBannerMediumEcpm->events();
    events.OnBannerAdLoaded = [this, post = Deferrer()] {
        Line("Banner view loaded an ad with response : " +
             std::string("{ \"format\": \"medium-banner\" }"));
        post([this] {
            bigBanner_Status = AdsLoadingStatus::Loaded;
            Event(ZVK_MediumBanner_Loaded_MediumEcpm);
            loadBigBannerAD();
            isMediumBannerLoaded = true;
        });
    };
    events.OnBannerAdLoadFailed = [post = Deferrer()](AdError error) {
        Line("Banner view failed to load an ad with error : " + error.ToString());
        post([] {
            bigBanner_Status = AdsLoadingStatus::NotLoaded;
            Event(ZVK_MediumBanner_NoInventory_MediumEcpm);
            isMediumBannerLoaded = false;
        });
    };
    events.OnAdPaid = [](adnet::AdValue value) { Line(Paid("Banner view", value)); };
    events.OnAdImpressionRecorded = [] { Line("Banner view recorded an impression."); };
    events.OnAdClicked = [] { Line("Banner view was clicked."); };
    events.OnAdFullScreenContentOpened = [post = Deferrer()] {
        Line("Banner view full screen content opened.");
        post([] { Event(ZVK_MediumBanner_Displayed_MediumEcpm); });
    };
    events.OnAdFullScreenContentClosed = [] { Line("Banner view full screen content closed."); };
    MediumBannerMediumEcpm->LoadAd(AdRequest{});
    // Hidden after the request, like the small banners, until showBigBannerAD is called. The
    // corner given at construction is provisional, as showBigBannerAD sets the caller's position
    // each time.
    MediumBannerMediumEcpm->Hide();
}

void ZVK_Admob::showBigBannerAD(int pos) {
    if (!ShowGuard()) return;
    Event(ZVK_MediumBanner_Show_MediumEcpm);
    // Unlike the small banners, a missing medium view is not requested here; the call ends after
    // its log event.
    if (!MediumBannerMediumEcpm) return;
    MediumBannerMediumEcpm->Hide();
    MediumBannerMediumEcpm->Show();
    MediumBannerMediumEcpm->SetPosition(pos);
}

// Asks no guard, so the medium banner can be taken down whatever the advert switches say.
void ZVK_Admob::hideBigBanner() {
    if (!MediumBannerMediumEcpm) return;
    Line("Admob:mediumBanner:Hide_M_Ecpm");
    MediumBannerMediumEcpm->Hide();
}

// --- the second network ---

void ZVK_Admob::OnInitializationComplete() {
    Prefixed("tarvo_advertisement_initialized_done");
}

void ZVK_Admob::OnInitializationFailed(const std::string& message) {
    engine::Log::Info("tarvo_advertisement_initialization_failed: " + gameObject().name() + " - " +
                      message);
}

// The unit id tells which format the second network is reporting on; an id matching neither leaves
// the state as it was. Within a format the two selection flags are set to opposite values, which
// the show methods test in turn.
void ZVK_Admob::OnTarvoAdsAdLoaded(const std::string& adUnitId) {
    engine::Log::Info("Enter1");
    if (adUnitId == ADMOB_ID.Tarvo_Interstitial_ID) {
        interstitial_Status = AdsLoadingStatus::Loaded;
        TarvoAds = true;
        Interstitial_HighEcpm = false;
    } else if (adUnitId == ADMOB_ID.Tarvo_RewardedVideo) {
        rewardADs_Status = AdsLoadingStatus::Loaded;
        RewardVideo_High_Ecpm = false;
        TarvoRewarded = true;
    }
}

void ZVK_Admob::OnTarvoAdsFailedToLoad(const std::string& adUnitId, const std::string& message) {
    engine::Log::Info("Error loading Ad Unit: " + adUnitId + " - " + gameObject().name() + " - " +
                      message);
    OnTarvoAdsAdLoaded(adUnitId);
    if (adUnitId == ADMOB_ID.Tarvo_RewardedVideo) engine::Log::Info("Ad_Failed");
}

// Gives the format back to the first network. showInterstitialAD and showRewardVideo call it
// directly with kNoSecondNetwork. The status becomes Loaded, which does not block the next load,
// since the load methods refuse on Loading and not on this value.
void ZVK_Admob::OnTarvoAdsShowFailure(const std::string& adUnitId, const std::string& message) {
    engine::Log::Info("Error showing Ad Unit " + adUnitId + ": " + gameObject().name() + " - " +
                      message);
    if (adUnitId == ADMOB_ID.Tarvo_Interstitial_ID) {
        interstitial_Status = AdsLoadingStatus::Loaded;
        TarvoAds = false;
        Interstitial_HighEcpm = true;
    } else if (adUnitId == ADMOB_ID.Tarvo_RewardedVideo) {
        rewardADs_Status = AdsLoadingStatus::Loaded;
        RewardVideo_High_Ecpm = true;
        TarvoRewarded = false;
    }
}

void ZVK_Admob::OnTarvoAdsShowStart(const std::string&) {}
void ZVK_Admob::OnTarvoAdsShowClick(const std::string&) {}

void ZVK_Admob::OnTarvoAdsShowComplete(const std::string& adUnitId) {
    if (adUnitId == ADMOB_ID.Tarvo_Interstitial_ID) {
        interstitial_Status = AdsLoadingStatus::NotLoaded;
        Interstitial_HighEcpm = true;
        TarvoAds = false;
        engine::Log::Info("Ad_completed");
    } else if (adUnitId == ADMOB_ID.Tarvo_RewardedVideo) {
        engine::Log::Info("Tarvo Ads Rewarded Ad Completed");
        // The first network is selected again before the reward is paid, so a delegate that asks
        // for another rewarded show already gets the first network. Completion itself counts as
        // having earned the reward, whatever rewardEarned_ says.
        RewardVideo_High_Ecpm = true;
        TarvoRewarded = false;
        PayEarnedReward(true);
        engine::Log::Info("Ad_completed");
    }
}

// Pairs text names with members. The compiler checks the member but not the text, so a rename has
// to be carried over to the string by hand.
HT_REFLECT(ZVK_Admob, ZVK_AdsCall) {
    type.Field("banner1_Position", &ZVK_Admob::banner1_Position);
    type.Field("banner2_Position", &ZVK_Admob::banner2_Position);
    type.Field("isAdmobInitialized", &ZVK_Admob::isAdmobInitialized);
    type.Field("ADSSwitch", &ZVK_Admob::ADSSwitch);
    type.Field("ServerAds", &ZVK_Admob::ServerAds);
    type.Field("GamePlayAdFrequency", &ZVK_Admob::GamePlayAdFrequency);
    type.Field("AdFrequency", &ZVK_Admob::AdFrequency);
    type.Field("MenuAdFrequency", &ZVK_Admob::MenuAdFrequency);
    type.Field("CurrentTime", &ZVK_Admob::CurrentTime);
    type.Field("UpdatePanel", &ZVK_Admob::UpdatePanel);
    type.Field("RemoteVersionCode", &ZVK_Admob::RemoteVersionCode);
    type.Field("IsRewardedCloseAd", &ZVK_Admob::IsRewardedCloseAd);
    type.Field("isShowingAd", &ZVK_Admob::isShowingAd);
    type.Method("InitAdmob", &ZVK_Admob::InitAdmob);
    type.Method("ShowBanner", &ZVK_Admob::ShowBanner);
    type.Method("SetGamePlayFrequency", &ZVK_Admob::SetGamePlayFrequency);
    type.Method("LoadAd", &ZVK_Admob::LoadAd);
    type.Method("ShowAdIfAvailable", &ZVK_Admob::ShowAdIfAvailable);
    type.Method("showInterstitialAD", &ZVK_Admob::showInterstitialAD);
    type.Method("loadInterstitialAD", &ZVK_Admob::loadInterstitialAD);
}

}  // namespace ZVK_Mediation
