#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/LightType.h"

namespace engine {

class World;

// A light in the scene. A directional light shines along its object's forward (+z) axis
// from infinitely far away: the town's sun, which may cast shadows.
class Light : public Component {
  public:
    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 1 leaves no sunlight in shadow, 0 draws no shadow

    // The way the light travels (unit length).
    Vector3 direction() const;
    // The colour it lights with, intensity included.
    Color radiance() const;

    // The brightest enabled directional light on an active object of `world`; null if none.
    static const Light* Sun(const World& world);
};

}  // namespace engine
