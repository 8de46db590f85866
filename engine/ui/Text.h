#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A text label.
class Text : public Component {
  public:
    std::string text;
    Color color = Color::White();
    int fontSize = 14;
};

}  // namespace engine
