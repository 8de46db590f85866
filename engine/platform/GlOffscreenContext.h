#pragma once

#include <memory>
#include <string>

namespace engine {

// An OpenGL 3.3 core context with no window (surfaceless EGL, as Mesa offers it), current on
// the calling thread, and a colour framebuffer of a given size that stands in for a screen.
class GlOffscreenContext {
  public:
    // Null with the reason in `error` when the driver offers no such context.
    static std::unique_ptr<GlOffscreenContext> Open(int width, int height, std::string& error);
    ~GlOffscreenContext();
    GlOffscreenContext(const GlOffscreenContext&) = delete;
    GlOffscreenContext& operator=(const GlOffscreenContext&) = delete;

    unsigned framebuffer() const { return framebuffer_; }
    std::string rendererName() const;
    // Waits until everything asked of the driver is drawn.
    void Finish() const;

  private:
    GlOffscreenContext() = default;
    bool Start(int width, int height, std::string& error);

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned framebuffer_ = 0, color_ = 0;
};

}  // namespace engine
