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
};

}  // namespace engine
