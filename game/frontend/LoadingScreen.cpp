/*
 * Drives a loading panel from its slider's own value. OnEnable zeroes the slider and clears the
 * two latches, Update adds a step per frame, and a full bar switches the object off, which leads
 * to OnDisable. oneTime limits the advert break to one start per activation, and Single does the
 * same for the switch-off. OnEnable and OnDisable swap the two banners between them, so a change
 * to one needs its mirror in the other.
 */
#include "game/frontend/LoadingScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Slider.h"
#include "game/core/PrefsManager.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_AdsCall.h"

using ZVK_Mediation::ZVK_AdsCall;

namespace {

constexpr int kMediumBannerBottomLeft = 4;
constexpr int kAdvertBreakMilliseconds = 1000;

}  // namespace

void LoadingScreen::OnEnable() {
    if (loadingSlider) loadingSlider->SetValue(0.0f);
    if (auto* ads = ZVK_AdsCall::Find()) {
        ads->showBigBannerAD(kMediumBannerBottomLeft);
        ads->hideBanner1();
        AdvertConventions::ReloadInterstitial();
    }
    oneTime = false;
    Single = false;
}

void LoadingScreen::Update() {
    if (!loadingSlider) return;
    if (loadingSlider->value() < 1.0f) {
        // At time scale 1 the break starts after about 0.7 / 0.23 = 3.0 s and the bar is full
        // after 1 / 0.23 = 4.3 s.
        loadingSlider->SetValue(loadingSlider->value() +
                                kFillPerSecond * engine::Time::deltaTime());
        // Tested after the addition and inside the same branch, so one long frame that jumps from
        // 0.6 to full still starts the break; the panel closes on the next Update.
        if (loadingSlider->value() >= kAdvertBreakAt && !oneTime) {
            oneTime = true;
            RunAsync(AdvertBreak());
        }
    } else if (!Single) {
        Single = true;
        gameObject().SetActive(false);
    }
}

void LoadingScreen::OnDisable() {
    if (auto* ads = ZVK_AdsCall::Find()) {
        ads->hideBigBanner();
        ads->showBanner1();
    }
}

engine::Routine LoadingScreen::AdvertBreak() {
    if (AdBreakPanel) AdBreakPanel->SetActive(true);
    co_await engine::Delay{kAdvertBreakMilliseconds};
    if (auto* ads = ZVK_AdsCall::Find()) {
        ads->hideBigBanner();
        ads->showInterstitialAD();
        PrefsManager::SetInterInt(1);
    }
    if (AdBreakPanel) AdBreakPanel->SetActive(false);
}

HT_REFLECT(LoadingScreen, engine::Component) {
    type.Field("loadingSlider", &LoadingScreen::loadingSlider);
    type.Field("AdBreakPanel", &LoadingScreen::AdBreakPanel);
    type.Field("oneTime", &LoadingScreen::oneTime);
    type.Field("Single", &LoadingScreen::Single);
}
