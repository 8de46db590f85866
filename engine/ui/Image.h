#pragma once

#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite drawn in its rectangle. A Filled image shows only fillAmount of itself, which is
// how gauges and progress bars are drawn.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // A sprite of the texture library ("tex:wood", "icons.png#0,0,64,64"), tinted by the
    // colour; empty (or unknown: warned at Awake) draws a plain rectangle of the colour.
    // A sprite named "icon:NAME" draws that symbol alone, in the image's colour.
    std::string sprite;
    // A symbol drawn over the image's face ("coin", "fuel", "pause"...; see UiIconNames).
    std::string icon;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

    void Awake() override;

  private:
    friend struct ImageFields;
    float fillAmount_ = 1.0f;  // scene data may hold any number; it reads clamped
};

}  // namespace engine
