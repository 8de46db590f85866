#pragma once

#include <cstdint>
#include <unordered_map>

namespace engine {

// Screens (what sits directly on a root canvas: panels, windows, the HUD's groups) fade in
// when they appear. Only the drawing knows: the objects are live and take taps at once, and
// nothing in the game waits for the fade. A screen that was not drawn last frame starts
// again from clear. Screens on a canvas that was not drawn last frame (a scene's first frame,
// a canvas just switched on) show at once: only what opens over a canvas already in view fades.
// A frame drawn again (a screenshot of it) keeps the fade where it was.
class UiTransitions {
  public:
    static constexpr float kFadeSeconds = 0.18f;

    // Starts drawing the world's frame `frame` at `seconds` of real time (not the game's
    // scaled time, which stops in the pause menu).
    void BeginFrame(int64_t frame, double seconds);
    // The alpha the screen with this object id, on the root canvas of that object id, is
    // drawn with this frame.
    float AlphaOf(uint64_t screen, uint64_t canvas);
    // Forgets the screens not asked about this frame.
    void EndFrame();
    // Ends every fade at once (what a screenshot of the screens should show).
    void Finish();

  private:
    struct Shown {
        float age = 0.0f;
        int64_t frame = 0;
    };
    std::unordered_map<uint64_t, Shown> shown_;
    struct CanvasSeen {
        int64_t first = 0;  // the frames it was first and last drawn in, without a gap
        int64_t last = 0;
    };
    std::unordered_map<uint64_t, CanvasSeen> canvases_;
    int64_t frame_ = -1;
    double now_ = 0.0;
    float step_ = 0.0f;
};

}  // namespace engine
