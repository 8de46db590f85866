#pragma once

#include "engine/math/Color.h"
#include "engine/render/FogMode.h"

namespace engine {

// A scene's light from the sky and its fog, with the values a world starts with. The ambient
// light is a hemisphere: the sky's colour on faces turned up, the ground's on faces turned
// down. The world's RenderSystem holds them; LightingSettings carries them in scene files.
struct AmbientAndFog {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};        // from the sky, on faces turned up
    Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1.0f};  // from below, on faces turned down
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
};

}  // namespace engine
