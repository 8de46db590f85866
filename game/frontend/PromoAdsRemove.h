#pragma once

#include "engine/core/Component.h"

// Shows a review panel when its own panel opens, while the player has not rated.
class PromoAdsRemove : public engine::Component {
  public:
    static inline int showCount = 3;
    static constexpr float kPromptTimeScale = 0.3f;

    int tempCountForPromotionRateUs = 0;
    engine::GameObject* ReviewPanel = nullptr;
    engine::GameObject* RateUs = nullptr;
    bool isReview = false;

    void OnEnable() override;
    void SetCountToMax();
};
