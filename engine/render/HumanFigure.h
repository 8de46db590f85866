#pragma once

#include <string>

#include "engine/render/FigureModel.h"
#include "engine/render/HumanLook.h"

namespace engine {

// The person model: feet at the origin, facing +z, 1.8 m tall at height 1. Joints a pose
// turns: hips (the root), spine, head, upperArmL/R, lowerArmL/R, upperLegL/R, lowerLegL/R.
class HumanFigure {
  public:
    static constexpr float kHipHeight = 0.95f;

    // Without legs for someone only ever seen seated in a car, down to the waist.
    static FigureModel Build(std::string name, const HumanLook& look, bool legs = true);
};

}  // namespace engine
