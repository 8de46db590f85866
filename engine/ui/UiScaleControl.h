#pragma once

#include "engine/core/Component.h"

namespace engine {

class Slider;
class Text;

// The settings row for the player's UiScale: a slider in percent (75..150) and a label that
// says the value. The new size is taken once the pointer lets go: the slider moves with the
// layout it resizes, so applying it mid-drag would feed back into the drag.
class UiScaleControl : public Component {
  public:
    Slider* slider = nullptr;
    Text* label = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void ShowValue(float percent);

    float pending_ = 0.0f;  // percent waiting for the pointer's release; 0 for none
};

}  // namespace engine
