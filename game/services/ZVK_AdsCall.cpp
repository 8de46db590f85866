/*
 * The part of the ads interface that is the same for every implementation: it alternates the two
 * rewarded formats, keeps the callback for the loading screen and finds the live component. Shows
 * themselves go to the virtual methods.
 */
#include "game/services/ZVK_AdsCall.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/services/LoadingAds.h"

namespace ZVK_Mediation {

// One slot holds the callback, so a later call replaces an earlier one.
void ZVK_AdsCall::ShowInt(AfterLoading afterLoading) {
    LoadingAds::Notify = std::move(afterLoading);
}

void ZVK_AdsCall::showRewardADsBoth(RewardUserDelegate _delegate) {
    // The format switches whether or not the chosen one was ready.
    if (a == 0) {
        showRewardVideo(std::move(_delegate));
        a = 1;
    } else if (a == 1) {
        showRewardInt(std::move(_delegate));
        a = 0;
    }
}

void ZVK_AdsCall::ShowRewardVideo() {
    // The callback holds a bare `this`, so it must not run after this component is gone.
    showRewardADsBoth([this] { GiveReward(); });
}

void ZVK_AdsCall::GiveReward() {
    engine::Log::Info("RewardGiven");
}

ZVK_AdsCall* ZVK_AdsCall::Find() {
    engine::World* world = engine::World::Current();
    return world ? world->FindObjectOfType<ZVK_AdsCall>() : nullptr;
}

HT_REFLECT(ZVK_AdsCall, engine::Component) {
    type.Abstract();
    type.Field("testingMode", &ZVK_AdsCall::testingMode);
    type.Field("disbaleLogMode", &ZVK_AdsCall::disbaleLogMode);
    type.Field("a", &ZVK_AdsCall::a);
    type.Method("ShowRewardVideo", &ZVK_AdsCall::ShowRewardVideo);
    type.Method("GiveReward", &ZVK_AdsCall::GiveReward);
}

}  // namespace ZVK_Mediation
