#pragma once

#include "engine/core/Component.h"

// Button handlers that forward to the ads interface.
class showAD : public engine::Component {
  public:
    void showBanner();
    void loadInter();
    void showInt();
    void bigBanner();
    void showReward();
    void rewardDone();
    int rewardsGranted = 0;
};
