/*
 * Stands in for the advert component by writing the name of each call into a list and showing
 * nothing. Tests set the two ready flags, let the game run, then inspect the list. A rewarded
 * advert is only held back when shown: its callback waits in one slot until the test calls
 * FinishReward.
 */
#pragma once

#include <string>
#include <vector>

#include "game/services/ZVK_AdsCall.h"

// An ads component for tests: records every call, and lets the test decide what is ready
// and when a rewarded advert pays out.
class RecordingAds : public ZVK_Mediation::ZVK_AdsCall {
  public:
    // In call order, with repeats kept. The readiness checks are recorded too, not just loads and
    // shows.
    std::vector<std::string> calls;
    bool interstitialReady = true;
    // Shared by both rewarded kinds, the video and the interstitial.
    bool rewardReady = true;
    // Holds one callback; showing another rewarded advert while ready replaces it.
    ZVK_Mediation::RewardUserDelegate pendingReward;

    // Matches the whole text, so a big banner must be counted with its position, such as
    // "showBigBannerAD(2)".
    int Count(const std::string& call) const;
    // Pays the last rewarded advert shown, as the network would when it is watched.
    void FinishReward();

    // Record returns nothing, so the comma operator supplies the result after the call is noted.
    bool checkSmallFirstBannerAD() override { return Record("checkSmallFirstBannerAD"), true; }
    void loadBanner1() override { Record("loadBanner1"); }
    void showBanner1() override { Record("showBanner1"); }
    void hideBanner1() override { Record("hideBanner1"); }
    bool checkSmallSecondBannedAD() override { return Record("checkSmallSecondBannedAD"), true; }
    void loadBanner2() override { Record("loadBanner2"); }
    void showBanner2() override { Record("showBanner2"); }
    void hideBanner2() override { Record("hideBanner2"); }
    bool checkInterstitialAD() override {
        Record("checkInterstitialAD");
        return interstitialReady;
    }
    void showInterstitialAD() override { Record("showInterstitialAD"); }
    void loadInterstitialAD() override { Record("loadInterstitialAD"); }
    bool checkRewardAD() override {
        Record("checkRewardAD");
        return rewardReady;
    }
    void loadRewardVideoAD() override { Record("loadRewardVideoAD"); }
    // The call is recorded even when no advert is ready, but the callback is then dropped and an
    // earlier pending one stays.
    void showRewardVideo(ZVK_Mediation::RewardUserDelegate d) override {
        Record("showRewardVideo");
        if (rewardReady) pendingReward = std::move(d);
    }
    bool checkRewardIntAD() override {
        Record("checkRewardIntAD");
        return rewardReady;
    }
    void loadRewardInt() override { Record("loadRewardInt"); }
    void showRewardInt(ZVK_Mediation::RewardUserDelegate d) override {
        Record("showRewardInt");
        if (rewardReady) pendingReward = std::move(d);
    }
    bool checkBigBannerAD() override { return Record("checkBigBannerAD"), true; }
    void loadBigBannerAD() override { Record("loadBigBannerAD"); }
    void showBigBannerAD(int pos) override {
        Record("showBigBannerAD(" + std::to_string(pos) + ")");
    }
    void hideBigBanner() override { Record("hideBigBanner"); }
    void showAppOpenAD() override { Record("showAppOpenAD"); }

  private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
};
