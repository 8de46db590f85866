/*
 * Forwards button presses to the ads interface. Each handler looks the interface up at the moment
 * of the press and does nothing when there is none, so a button needs no reference of its own.
 * Only the reward path calls back into this component.
 */
#include "game/services/showAD.h"

#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/services/ZVK_AdsCall.h"

using ZVK_Mediation::ZVK_AdsCall;

void showAD::showBanner() {
    if (auto* ads = ZVK_AdsCall::Find()) {
        ads->showBanner1();
        ads->showBanner2();
    }
}

void showAD::loadInter() {
    if (auto* ads = ZVK_AdsCall::Find()) ads->loadInterstitialAD();
}

void showAD::showInt() {
    if (auto* ads = ZVK_AdsCall::Find()) {
        ads->showInterstitialAD();
        // Set straight after the request, without waiting to learn how the interstitial went. It
        // is skipped when there is no ads interface.
        PrefsManager::SetInterInt(1);
    }
}

void showAD::bigBanner() {
    if (auto* ads = ZVK_AdsCall::Find()) ads->showBigBannerAD(6);
}

void showAD::showReward() {
    // rewardDone runs only if the ads interface invokes this callback; the press itself counts
    // nothing.
    if (auto* ads = ZVK_AdsCall::Find()) ads->showRewardADsBoth([this] { rewardDone(); });
}

// A bare test hook on debug panels: it counts and logs, and grants nothing.
void showAD::rewardDone() {
    ++rewardsGranted;
    engine::Log::Info("RewardGiven");
}

HT_REFLECT(showAD, engine::Component) {
    type.Field("rewardsGranted", &showAD::rewardsGranted);
    type.Method("showBanner", &showAD::showBanner);
    type.Method("loadInter", &showAD::loadInter);
    type.Method("showInt", &showAD::showInt);
    type.Method("bigBanner", &showAD::bigBanner);
    type.Method("showReward", &showAD::showReward);
    type.Method("rewardDone", &showAD::rewardDone);
}
