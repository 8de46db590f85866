/*
 * Runs the advert steps that screens share against whatever ads component Find returns at that
 * moment. AdvertBreak ends in ShowInterstitial, which sets the interstitial flag to 1.
 * ReloadInterstitial reads that flag, so a tried show is enough to let later reloads through.
 */
#include "game/services/AdvertConventions.h"

#include "engine/core/GameObject.h"
#include "game/core/PrefsManager.h"
#include "game/services/ZVK_AdsCall.h"

using ZVK_Mediation::ZVK_AdsCall;

void AdvertConventions::ShowInterstitial() {
    if (auto* ads = ZVK_AdsCall::Find()) {
        ads->showInterstitialAD();
        PrefsManager::SetInterInt(1);
    }
}

void AdvertConventions::ReloadInterstitial() {
    if (auto* ads = ZVK_AdsCall::Find(); ads && PrefsManager::GetInterInt() != 5)
        ads->loadInterstitialAD();
}

engine::Routine AdvertConventions::AdvertBreak(engine::GameObject* panel) {
    if (panel) panel->SetActive(true);
    co_await engine::Delay{1000};
    ShowInterstitial();
    if (panel) panel->SetActive(false);
}

ZVK_AdsCall* AdvertConventions::ShowScreenBanners() {
    ZVK_AdsCall* ads = ZVK_AdsCall::Find();
    if (!ads) return nullptr;
    ads->showBanner1();
    ads->showBanner2();
    ads->hideBigBanner();
    ReloadInterstitial();
    return ads;
}
