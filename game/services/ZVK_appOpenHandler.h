#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/services/MainLoopPoster.h"

namespace adnet {
class FullScreenAd;
}
namespace ZVK_Mediation {
class ZVK_AdsCall;
}

// Shows an app-open advert when the player comes back to the game, unless the game itself
// just sent the player away (a full-screen advert, the store's rating page): those set
// AdShowing, which the next return consumes. One advert is held for at most four hours;
// the next one loads when it closes. The small banners are hidden while it is on screen.
class ZVK_appOpenHandler : public engine::Component {
  public:
    static constexpr int64_t kHoldMicros = int64_t{4} * 3600 * 1000000;

    std::string _adUnitId = "test/app-open";
    std::shared_ptr<adnet::FullScreenAd> appOpenAd;
    int64_t _expireTime = 0;  // the engine clock's microseconds until which it may show
    ZVK_Mediation::ZVK_AdsCall* handler = nullptr;
    bool AdShowing = false;

    static inline ZVK_appOpenHandler* Instance = nullptr;

    ZVK_appOpenHandler();
    ~ZVK_appOpenHandler() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAdAvailable() const;

  private:
    MainLoopPoster Deferrer();
    void Bind(adnet::FullScreenAd& advert);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
