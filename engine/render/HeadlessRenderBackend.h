#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws no geometry: a camera's picture is its clear colour alone (the background colour, also
// for cameras that clear to the sky), so tests and scripts can capture pictures of a known
// size and content. Cameras that clear only depth or nothing leave the target as it was.
class HeadlessRenderBackend final : public RenderBackend {
  public:
    void RenderCamera(const Camera& camera, RenderTexture* target) override;
    const char* name() const override { return "headless"; }
    bool drawsGeometry() const override { return false; }
};

}  // namespace engine
