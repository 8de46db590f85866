#pragma once

#include "engine/math/Color.h"

namespace engine {

// What tells one person from another: skin, hair and clothes, build and hair style.
struct HumanLook {
    Color skin{0.87f, 0.68f, 0.55f};
    Color hair{0.22f, 0.15f, 0.10f};
    Color shirt{0.2f, 0.45f, 0.8f};
    Color trousers{0.2f, 0.22f, 0.3f};
    Color shoes{0.12f, 0.12f, 0.14f};
    float height = 1.0f;    // scale of the whole figure (1: 1.8 m)
    float build = 1.0f;     // scale of the torso's width
    bool longHair = false;  // hair down to the shoulders instead of a short cut
    bool cap = false;       // a cap in the shirt's colour
};

}  // namespace engine
