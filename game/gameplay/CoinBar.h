#pragma once

#include "engine/core/Component.h"

// Keeps the text widget on its own object equal to the coin balance, from its first frame on,
// so every payout shows the frame it happens.
class CoinBar : public engine::Component {
  public:
    void Awake() override;
    void Update() override;

  private:
    void ShowBalance();
};
