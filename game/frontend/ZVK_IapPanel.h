#pragma once

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

// The reward button of any panel: its argument is the reward kind (ZVK_Data) paid when the
// rewarded advert it asks for has been watched. It also shows interstitials and hides the
// medium banner for the panels that want that.
class ZVK_IapPanel : public engine::Component {
  public:
    void ShowRewardedAd(int AdType);
    static void GiverewaredNow();
    void LoadInter();
    void ShowInter();
    void HideMediumBanner();

  private:
    engine::Routine ShowInterRoutine();
};
