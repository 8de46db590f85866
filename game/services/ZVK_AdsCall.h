#pragma once

#include "engine/core/Component.h"
#include "game/services/AdsLoadingStatus.h"

namespace ZVK_Mediation {

// The one interface every screen uses for adverts. The ads manager is its implementation;
// callers find it among the live objects, test that it exists, and call these.
class ZVK_AdsCall : public engine::Component {
  public:
    bool testingMode = false;
    bool disbaleLogMode = true;
    int a = 0;  // which rewarded format showRewardADsBoth uses next: 0 video, 1 interstitial

    static inline AdsLoadingStatus rewardADs_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus rewardInterstitial_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus interstitial_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus smallBanner_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus small2ndBanner_Status = AdsLoadingStatus::NotLoaded;
    static inline AdsLoadingStatus bigBanner_Status = AdsLoadingStatus::NotLoaded;

    virtual bool checkSmallFirstBannerAD() = 0;
    virtual void loadBanner1() = 0;
    virtual void showBanner1() = 0;
    virtual void hideBanner1() = 0;
    virtual bool checkSmallSecondBannedAD() = 0;
    virtual void loadBanner2() = 0;
    virtual void showBanner2() = 0;
    virtual void hideBanner2() = 0;
    virtual bool checkInterstitialAD() = 0;
    virtual void showInterstitialAD() = 0;
    virtual void loadInterstitialAD() = 0;
    virtual bool checkRewardAD() = 0;
    virtual void loadRewardVideoAD() = 0;
    virtual void showRewardVideo(RewardUserDelegate _delegate) = 0;
    virtual bool checkRewardIntAD() = 0;
    virtual void loadRewardInt() = 0;
    virtual void showRewardInt(RewardUserDelegate _delegate) = 0;
    virtual bool checkBigBannerAD() = 0;
    virtual void loadBigBannerAD() = 0;
    virtual void showBigBannerAD(int pos) = 0;
    virtual void hideBigBanner() = 0;
    virtual void showAppOpenAD() = 0;

    void ShowInt(AfterLoading afterLoading);
    void showRewardADsBoth(RewardUserDelegate _delegate);
    void ShowRewardVideo();
    void GiveReward();

    // The live ads component, or null when the scene runs without one.
    static ZVK_AdsCall* Find();
};

}  // namespace ZVK_Mediation
