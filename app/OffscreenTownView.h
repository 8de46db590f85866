#pragma once

#include <memory>
#include <string>

namespace engine {
class GlOffscreenContext;
class GlRenderBackend;
class World;
}  // namespace engine

namespace app {

// A world drawn by the OpenGL backend with no window: an offscreen context and framebuffer
// stand in for the screen, and each frame is drawn the way the windowed app draws it
// (render-texture cameras first, then the screen's), without the UI. For the render
// benchmark; make it before the world it draws and let the world go first.
class OffscreenTownView {
  public:
    // Null with the reason in `error` when there is no offscreen OpenGL here.
    static std::unique_ptr<OffscreenTownView> Open(int width, int height, std::string& error);
    ~OffscreenTownView();

    // Gives `world` the OpenGL backend and a screen of this view's size.
    void Attach(engine::World& world);
    void SetMultisampling(bool on);
    // The share of the view's resolution the 3D view is drawn at (see GlRenderBackend).
    void SetRenderScale(float scale);
    // Draw calls since the last call.
    int TakeDrawCalls();
    std::string rendererName() const;
    // One frame of every camera, finished by the rasteriser.
    void DrawFrame();

  private:
    OffscreenTownView() = default;

    std::unique_ptr<engine::GlOffscreenContext> context_;
    engine::GlRenderBackend* backend_ = nullptr;  // owned by the world's RenderSystem
    int width_ = 0, height_ = 0;
};

}  // namespace app
