#pragma once

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

// The screen between accepting (or restarting) an open-world mission and its start. Nothing is
// loaded: the player's car or character is held still, the bar fills in about four seconds with
// an advert break at 70 %, then the screen hides itself and the current mission starts. It runs
// every time its panel is shown.
class LoadingForMission : public engine::Component {
  public:
    static constexpr float kFillPerSecond = 0.23f;  // a full bar takes about 4.35 s
    static constexpr float kAdvertBreakAt = 0.7f;
    static constexpr int kBigBannerBottomLeft = 4;

    engine::Slider* loadingSlider = nullptr;
    engine::GameObject* AdBreakPanel = nullptr;
    bool oneTime = false;  // the advert break of this showing has run
    bool Single = false;   // the end step of this showing has run

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void setcarok();
    void SetComponentOn(bool Cop);

  private:
    engine::Routine AdvertBreak();
    float BarValue() const;
    void SetBarValue(float value);
    void Finish();

    float bar_ = 0.0f;  // the bar's value when the scene gives no slider
};
