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
    static Color ambientSkyColor() { return ambientLight(); }
    static Color ambientGroundColor();
    static void SetAmbientGroundColor(Color color);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color color);
    static float fogDensity();
    static void SetFogDensity(float density);
};

}  // namespace engine
