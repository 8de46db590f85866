#pragma once

#include "engine/render/FigureAction.h"
#include "engine/render/FigureCues.h"

namespace engine {

// Chooses a figure's action from its cues: its own pose name first, then a state the
// animator names (a "Sit", "Fetch", "Jump" or "Run" state), then being thrown by physics or
// off the ground, and last how fast it goes.
class FigureActionPicker {
  public:
    static constexpr float kWalkFrom = 0.2f;  // m/s
    static constexpr float kRunFrom = 3.2f;   // m/s

    static FigureAction Pick(const FigureCues& cues);
    static FigureAction ForSpeed(float metresPerSecond);
};

}  // namespace engine
