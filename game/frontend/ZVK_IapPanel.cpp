/*
 * Connects panel buttons to the adverts service. The reward kind waits in the static
 * ZVK_Data::AdType until the static callback reports the advert as watched, so no panel has to
 * stay alive in between. Interstitials run as a coroutine that loads, shows and then loads again.
 */
#include "game/frontend/ZVK_IapPanel.h"

#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_Data.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_AdsCall.h"

HT_REFLECT(ZVK_IapPanel, engine::Component) {
    type.Method("ShowRewardedAd", &ZVK_IapPanel::ShowRewardedAd);
    type.Method("LoadInter", &ZVK_IapPanel::LoadInter);
    type.Method("ShowInter", &ZVK_IapPanel::ShowInter);
    type.Method("HideMediumBanner", &ZVK_IapPanel::HideMediumBanner);
}

namespace {

constexpr int kBeforeShowMs = 10;
constexpr int kBeforeReloadMs = 1000;

}  // namespace

void ZVK_IapPanel::ShowRewardedAd(int AdType) {
    // Stored before the advert is requested, because the callback takes no argument and could not
    // carry the kind itself. A second request overwrites the first one's kind.
    ZVK_Data::AdType = AdType;
    // The callback holds no panel: the advert may outlive the screen that asked for it.
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) ads->showRewardADsBoth(&GiverewaredNow);
}

void ZVK_IapPanel::GiverewaredNow() {
    ZVK_Data::RewardedAdWatched();
}

void ZVK_IapPanel::LoadInter() {
    AdvertConventions::ReloadInterstitial();
}

void ZVK_IapPanel::ShowInter() {
    RunAsync(ShowInterRoutine());
}

engine::Routine ZVK_IapPanel::ShowInterRoutine() {
    LoadInter();
    // Lets the load request go out before the show is asked for.
    co_await engine::Delay{kBeforeShowMs};
    AdvertConventions::ShowInterstitial();
    co_await engine::Delay{kBeforeReloadMs};
    // Requests the next interstitial a second after this one was asked to show, so that a later
    // call can find one loaded.
    AdvertConventions::ReloadInterstitial();
}

void ZVK_IapPanel::HideMediumBanner() {
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) ads->hideBigBanner();
}
