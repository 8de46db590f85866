#pragma once

#include <string>
#include <vector>

#include "engine/core/WorldService.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The platform's short notice: a line of text near the bottom of the screen for 2 s (short)
// or 3.5 s (long) of real time, over everything, never catching taps. A new notice replaces
// the one on screen. Every notice shown is recorded (headless runs read `shown()`).
class Toast : public engine::WorldService {
  public:
    static constexpr const char* kCanvasName = "ToastCanvas";
    static constexpr double kShortSeconds = 2.0;
    static constexpr double kLongSeconds = 3.5;

    explicit Toast(engine::World& world);

    // On the current world's screen; nothing without a world.
    static void Show(const std::string& text, bool longDuration = false);

    void ShowText(const std::string& text, bool longDuration);
    const std::vector<std::string>& shown() const { return shown_; }
    bool visible() const;

    void BeginFrame() override;

  private:
    void Build();

    std::vector<std::string> shown_;
    engine::GameObject* notice_ = nullptr;
    engine::Text* label_ = nullptr;
    int64_t hideAtMicros_ = 0;
};
