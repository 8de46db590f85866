#pragma once

#include <string>

#include "engine/render/FigureModel.h"

namespace engine {

// A rim with spokes and a hub cap for a car wheel, in the space of the unit cylinder the tyre
// is drawn with (axle along y): drawn over the tyre, it shows the wheel turning.
class WheelFigure {
  public:
    static FigureModel Build(std::string name, Color rim);
};

}  // namespace engine
