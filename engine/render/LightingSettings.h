#pragma once

#include "engine/core/Component.h"
#include "engine/render/AmbientAndFog.h"

namespace engine {

// A scene's light from the sky and its fog (see AmbientAndFog), written into the world's
// render settings when the object wakes, so that scene files can set what RenderSettings holds.
// The sky's colour is the field "ambientSkyColor" in scene files.
class LightingSettings : public Component, public AmbientAndFog {
  public:
    void Awake() override;
};

}  // namespace engine
