#pragma once

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// The fake progress bar of a loading panel. Each activation fills the bar from 0 in game time
// (still at time scale 0), runs one advert break when it passes 0.7, and switches the panel
// off once full. While shown, the medium banner takes the small banner's place.
class LoadingScreen : public engine::Component {
  public:
    static constexpr float kFillPerSecond = 0.23f;
    static constexpr float kAdvertBreakAt = 0.7f;

    engine::Slider* loadingSlider = nullptr;
    engine::GameObject* AdBreakPanel = nullptr;
    bool oneTime = false;
    bool Single = false;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    engine::Routine AdvertBreak();
};
