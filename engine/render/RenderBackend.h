#pragma once

namespace engine {

class Camera;
class RenderTexture;

// What draws a camera's view. Headless runs use HeadlessRenderBackend; the windowed app puts
// its OpenGL backend in its place (RenderSystem::SetBackend), which fills real pixels.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    // Draws what `camera` sees into `target`, or onto the screen when `target` is null.
    virtual void RenderCamera(const Camera& camera, RenderTexture* target) = 0;
    virtual const char* name() const = 0;
    // Whether it draws geometry at all: what only shows (a car's visible wheels) need not be
    // placed every frame for a backend that does not.
    virtual bool drawsGeometry() const { return true; }
};

}  // namespace engine
