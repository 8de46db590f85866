#pragma once

#include "engine/core/Component.h"

// Holds a rate-us panel across scenes until the player has rated; one at a time.
class rateUsManager : public engine::Component {
  public:
    static inline rateUsManager* instance = nullptr;
    static constexpr float kPromptTimeScale = 0.3f;

    engine::GameObject* rateUsObject = nullptr;

    void Start() override;
    void OnDestroy() override;

    void activeRateUs();
};
