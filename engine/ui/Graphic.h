#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// Something a canvas draws: a colour and whether it catches taps.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    // The alpha it is drawn with: its own, times every canvas group above it.
    float EffectiveAlpha() const;
};

}  // namespace engine
