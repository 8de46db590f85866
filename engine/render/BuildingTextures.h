#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Texture2D.h"

namespace engine {

// Building surfaces drawn in code. A facade texture is one bay of one storey (about 4 m by
// 3.5 m), pale so that the material's colour paints the walls; tiled across and up a building
// it gives rows of windows. The roof is gravel on tar inside a low parapet.
class BuildingTextures {
  public:
    enum class Facade { Flats, Office, Brick };
    static constexpr int kFacadeSize = 128;
    // The main window of the Flats facade, in pixels (x, y from the bottom left).
    static constexpr int kFlatsWindowX = 36, kFlatsWindowY = 36;
    static constexpr int kFlatsWindowWidth = 56, kFlatsWindowHeight = 64;

    static std::shared_ptr<Texture2D> MakeFacade(Facade style, uint32_t seed);
    static std::shared_ptr<Texture2D> Roof(uint32_t seed);

  private:
    static void Window(Texture2D& texture, int x, int y, int w, int h, uint32_t seed);
};

}  // namespace engine
