/*
 * Swaps the first small banner for the medium one while the component is enabled, and back on
 * disable; the second small banner is untouched.
 */
#include "game/services/ShowBanner.h"

#include "engine/reflection/Reflect.h"
#include "game/services/ZVK_AdsCall.h"

void ShowBanner::OnEnable() {
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) {
        ads->showBigBannerAD(4);
        ads->hideBanner1();
    }
}

void ShowBanner::OnDisable() {
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) {
        ads->hideBigBanner();
        ads->showBanner1();
    }
}

HT_REFLECT(ShowBanner, engine::Component) {}
