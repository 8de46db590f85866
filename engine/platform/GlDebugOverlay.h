#pragma once

#include <chrono>

struct ImGuiContext;

namespace engine {

class World;

// The renderer's numbers at the top of the window, switched on and off with F3: draw
// calls in the last frame and the frame's time, wall clock and the main thread's CPU, both
// averaged over the last half second. Draws with a Dear ImGui context of its own, made the
// first time it shows.
class GlDebugOverlay {
  public:
    GlDebugOverlay() = default;
    ~GlDebugOverlay();
    GlDebugOverlay(const GlDebugOverlay&) = delete;
    GlDebugOverlay& operator=(const GlDebugOverlay&) = delete;

    bool visible() const { return visible_; }
    // Once per window frame, after everything else is drawn.
    void Frame(const World& world, int drawCalls, int screenWidth, int screenHeight);

  private:
    void Measure(int drawCalls);
    void Draw(int screenWidth, int screenHeight);

    bool visible_ = false;
    ImGuiContext* context_ = nullptr;
    std::chrono::steady_clock::time_point lastWall_{};
    double lastCpuSeconds_ = 0.0;
    // Sums over the frames since the shown figures were last updated.
    double wallSum_ = 0.0, cpuSum_ = 0.0;
    int frames_ = 0;
    int drawCalls_ = 0;
    double shownWallMs_ = 0.0, shownCpuMs_ = 0.0;
};

}  // namespace engine
