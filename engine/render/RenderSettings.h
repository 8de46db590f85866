#pragma once

#include "engine/math/Color.h"

namespace engine {

class Material;

// The current world's scene-wide render settings (kept in its RenderSystem). Without a world
// there are none: reads give the defaults and writes are dropped with a warning.
class RenderSettings {
  public:
    static Material* skybox();
    static void SetSkybox(Material* material);
    static Color ambientLight();
    static void SetAmbientLight(Color color);
};

}  // namespace engine
