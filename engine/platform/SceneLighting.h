#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/FogMode.h"

namespace engine {

class World;

// What one frame is lit with, read from a world: the sun (its Light, or a white default sun
// without shadows when the scene has none), the sky's hemisphere light and the fog. The
// shaders compute the same FogAmount.
struct SceneLighting {
    static constexpr Vector3 kDefaultSunDirection{0.32f, -0.77f, 0.55f};

    Vector3 sunDirection = kDefaultSunDirection.normalized();  // the way the light travels
    Color sunColor = Color::White();
    bool shadows = false;
    float shadowStrength = 0.0f;
    Color ambientSky{0.2f, 0.2f, 0.2f, 1.0f};
    Color ambientGround{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStart = 0.0f;
    float fogEnd = 300.0f;

    static SceneLighting From(const World& world);
    // How much of the fog colour covers a surface `distance` metres away: 0 (none) to 1.
    float FogAmount(float distance) const;
    // How far the fog lets anything show (it covers 99.5% there); infinite without fog.
    float HiddenBeyond() const;
};

}  // namespace engine
