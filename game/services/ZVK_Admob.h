#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/services/MainLoopPoster.h"
#include "game/services/ZVK_AdsCall.h"
#include "game/services/ZVK_Logging.h"
#include "game/services/admobADIDs.h"

namespace adnet {
class BannerView;
class FullScreenAd;
struct AdError;
}  // namespace adnet
namespace engine {
class GameObject;
}
class ZVK_RemoteConfigManager;

namespace ZVK_Mediation {

using InterstitialTarvo = std::function<void()>;
using RewardVideoTarvo = std::function<void()>;

// The ads manager: the one implementation of the ads interface. Made in the first scene, it
// survives every scene load and owns all traffic with the ad network: its initialisation, the
// interstitial with its frequency window, the rewarded video, the rewarded interstitial, its
// own app-open advert and the three banners. Beside the network it keeps a switch to a second
// network for interstitials and rewarded videos; no second network is wired, so a request sent
// there is answered at once as a failed show, which hands the format back.
//
// Network events arrive on the network's thread: handlers there only log, and every state
// change they cause runs on the main loop at the next frame. Log events and lines go through
// ZVK_Logging's gate, shows to the progress analytics, "no advert" to the toast.
class ZVK_Admob : public ZVK_AdsCall {
  public:
    static constexpr float kAppOpenHoldHours = 4.0f;

    admobADIDs AndroidAdmob_ID = admobADIDs::Release();
    admobADIDs TestAdmob_ID = admobADIDs::Test();
    admobADIDs ADMOB_ID;
    int banner1_Position = 0;
    int banner2_Position = 1;
    bool isAdmobInitialized = false;
    std::string ADSSwitch = "ADSSwitch";
    // The built-in remote values, in force only while no ZVK_RemoteConfigManager lives: that
    // component fetches and holds the launch's values (with these same defaults).
    bool ServerAds = true;
    std::string AdFrequencyTime = "AdFrequencyTime";
    float GamePlayAdFrequency = 20.0f;
    float AdFrequency = 20.0f;
    std::string MenuAdFrequencyTime = "MenuAdFrequencyTime";
    float MenuAdFrequency = 20.0f;
    float CurrentTime = 0.0f;
    engine::GameObject* UpdatePanel = nullptr;
    std::string UpdateVersionCode = "UpdateVersionCode";
    float RemoteVersionCode = 0.0f;
    bool IsRewardedCloseAd = true;
    std::unique_ptr<adnet::BannerView> SmallBanner_L_Medium_Ecpm;
    std::unique_ptr<adnet::BannerView> SmallBanner_R_Medium_Ecpm;
    std::shared_ptr<adnet::FullScreenAd> Interstitial_High_Ecpm;
    std::shared_ptr<adnet::FullScreenAd> rewardBasedVideo;
    std::unique_ptr<adnet::BannerView> MediumBannerMediumEcpm;
    std::shared_ptr<adnet::FullScreenAd> rewardedInterstitialAd;
    bool rewardedInterstitialHighECPMLoaded = false;
    std::shared_ptr<adnet::FullScreenAd> ad;
    bool isShowingAd = false;
    int64_t loadTime = 0;  // the engine clock's microseconds when `ad` loaded

    static inline ZVK_Admob* Inctance = nullptr;
    static inline bool isSmallBannerLoadedFirst = false;
    static inline bool isSmallBannerLoadedSecond = false;
    static inline bool isMediumBannerLoaded = false;
    static inline float SpecialOfferTime = 90.0f;
    // The ads log switch (a copy of `disbaleLogMode`), which is the gate's own.
    static inline bool& Logs = ZVK_Logging::Logs;
    static inline std::vector<InterstitialTarvo> Int_Tarvo;
    static inline bool Interstitial_HighEcpm = true;
    static inline bool TarvoAds = false;
    static inline RewardUserDelegate NotifyReward;
    static inline std::vector<RewardVideoTarvo> RewardVideo_Tarvo;
    static inline bool RewardVideo_High_Ecpm = true;
    static inline bool TarvoRewarded = false;
    static inline bool isFirebaseInitialized = false;

    ZVK_Admob();
    ~ZVK_Admob() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- the ads interface ---
    bool checkSmallFirstBannerAD() override { return isSmallBannerLoadedFirst; }
    void loadBanner1() override;
    void showBanner1() override;
    void hideBanner1() override;
    bool checkSmallSecondBannedAD() override { return isSmallBannerLoadedSecond; }
    void loadBanner2() override;
    void showBanner2() override;
    void hideBanner2() override;
    bool checkInterstitialAD() override;
    void showInterstitialAD() override;
    void loadInterstitialAD() override;
    bool checkRewardAD() override;
    void loadRewardVideoAD() override;
    void showRewardVideo(RewardUserDelegate _delegate) override;
    bool checkRewardIntAD() override;
    void loadRewardInt() override;
    void showRewardInt(RewardUserDelegate _delegate) override;
    bool checkBigBannerAD() override { return isMediumBannerLoaded; }
    void loadBigBannerAD() override;
    void showBigBannerAD(int pos) override;
    void hideBigBanner() override;
    void showAppOpenAD() override { ShowAdIfAvailable(); }

    void InitAdmob();
    void ShowBanner() { showBanner1(); }
    // Also switches the remote values' gap, which is the one in force while they live.
    void SetGamePlayFrequency();
    // Subscribes the network's second initialisation to the end of the remote fetch.
    void InitializeFirebase();

    // The manager's own app-open advert.
    void LoadAd();
    void ShowAdIfAvailable();
    bool IsAdAvailable() const;

    // The second network's callbacks.
    void OnInitializationComplete();
    void OnInitializationFailed(const std::string& message);
    void OnTarvoAdsAdLoaded(const std::string& adUnitId);
    void OnTarvoAdsFailedToLoad(const std::string& adUnitId, const std::string& message);
    void OnTarvoAdsShowFailure(const std::string& adUnitId, const std::string& message);
    void OnTarvoAdsShowStart(const std::string& adUnitId);
    void OnTarvoAdsShowClick(const std::string& adUnitId);
    void OnTarvoAdsShowComplete(const std::string& adUnitId);

    // Puts the class-wide state back to a fresh launch (the manager is made once per run).
    static void ResetClassState();

  private:
    struct SmallBannerSlot;
    static const SmallBannerSlot& FirstSmallBanner();
    static const SmallBannerSlot& SecondSmallBanner();
    void LoadSmallBanner(const SmallBannerSlot& slot);
    // Made on the main thread, carried into the network's callbacks (see MainLoopPoster).
    MainLoopPoster Deferrer();
    void CheckAdapter(const std::string& name);
    void OnInterstitialLoaded(std::shared_ptr<adnet::FullScreenAd> loaded,
                              const adnet::AdError* error);
    void BindInterstitial(adnet::FullScreenAd& advert);
    void OnRewardedLoaded(std::shared_ptr<adnet::FullScreenAd> loaded, const adnet::AdError* error);
    void BindRewarded(adnet::FullScreenAd& advert);
    void OnRewardedInterstitialLoaded(std::shared_ptr<adnet::FullScreenAd> loaded,
                                      const adnet::AdError* error);
    void BindRewardedInterstitial(adnet::FullScreenAd& advert);
    void BindAppOpen(adnet::FullScreenAd& advert);
    void SetAppOpenHold();
    void PayEarnedReward(bool earned);
    bool ShowGuard() const;
    // The master switch and the interstitial gap come from the remote values when they live
    // (ZVK_RemoteConfigManager), else from this manager's own built-in fields.
    bool ServerAdsInForce() const;
    float AdFrequencyInForce() const;

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    ZVK_RemoteConfigManager* remoteValues_ = nullptr;  // the one listened to
    int initAdmobListener_ = 0;
    bool rewardEarned_ = false;  // the rewarded advert on screen has run to its end
};

}  // namespace ZVK_Mediation
