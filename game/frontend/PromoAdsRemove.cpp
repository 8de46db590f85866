/*
 * Opens the review panel and slows game time to 0.3 when enabled, provided isReview is set and the
 * stored RateUsStatus is still 0. SetCountToMax copies this object's number into showCount, which
 * is static and so shared between instances.
 */
#include "game/frontend/PromoAdsRemove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefKeys.h"

void PromoAdsRemove::OnEnable() {
    // The panel is tested before anything changes, so without one the time scale stays as it was.
    if (!isReview || engine::Prefs::GetInt(PrefKeys::RateUsStatus, 0) != 0 || !ReviewPanel) return;
    ReviewPanel->SetActive(true);
    engine::Time::SetTimeScale(kPromptTimeScale);
}

void PromoAdsRemove::SetCountToMax() {
    showCount = tempCountForPromotionRateUs;
}

HT_REFLECT(PromoAdsRemove, engine::Component) {
    type.Field("tempCountForPromotionRateUs", &PromoAdsRemove::tempCountForPromotionRateUs);
    type.Field("ReviewPanel", &PromoAdsRemove::ReviewPanel);
    type.Field("RateUs", &PromoAdsRemove::RateUs);
    type.Field("isReview", &PromoAdsRemove::isReview);
    type.Method("SetCountToMax", &PromoAdsRemove::SetCountToMax);
}
