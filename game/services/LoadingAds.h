#pragma once

#include "engine/core/Component.h"
#include "game/services/AdsLoadingStatus.h"

namespace ZVK_Mediation {

class ZVK_AdsCall;

// Shows an interstitial behind a loading panel, then closes the panel.
class LoadingAds : public engine::Component {
  public:
    ZVK_AdsCall* handler = nullptr;
    bool IsTimeScaled = false;
    static inline AfterLoading Notify;

    void OnEnable() override;
    void ShowInt();
    void ShowNextScreen();
    void DisableLoading();
};

}  // namespace ZVK_Mediation
