#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A light's lens on a car (a headlight, a brake or reverse light): a thin box drawn in its
// own colour, unaffected by the sun, bright while lit and dim otherwise. Whatever works the
// light sets `lit` (a car's controller works the lamps whose role is "brake" or "reverse");
// an always-lit lamp ignores it. Drawn by the windowed renderer only.
class Lamp : public Component {
  public:
    Color color = Color::White();
    Vector3 size{0.3f, 0.12f, 0.03f};  // m, in this object's space
    float dimShare = 0.3f;             // of the colour while not lit
    bool alwaysLit = false;
    std::string role;  // what switches it, for whoever works it
    bool lit = false;

    bool shining() const { return alwaysLit || lit; }
    Color drawnColor() const;
};

}  // namespace engine
