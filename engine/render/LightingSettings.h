#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/FogMode.h"

namespace engine {

// A scene's light from the sky and its fog, written into the world's render settings when
// the object wakes, so that scene files can set what RenderSettings holds. The ambient light
// is a hemisphere: the sky's colour on faces turned up, the ground's on faces turned down.
class LightingSettings : public Component {
  public:
    Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};
    Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    void Awake() override;
};

}  // namespace engine
