#pragma once

#include <memory>

namespace engine {
class AnimatorController;
}

// The drift panel's animator controllers: the end-of-drift text ("PointGood", "PointBad",
// each fading the text out after showing it) and the pulse of the points and multiplier texts.
class DriftPanelAnimations {
  public:
    static constexpr const char* kPointEndName = "DriftPointEnd";
    static constexpr const char* kPulseName = "DriftTextPulse";
    static constexpr const char* kIdleState = "Idle";
    static constexpr float kPointEndSeconds = 2.0f;
    static constexpr float kPulseSeconds = 0.3f;

    static std::shared_ptr<const engine::AnimatorController> BuildPointEnd();
    static std::shared_ptr<const engine::AnimatorController> BuildPulse();
};
