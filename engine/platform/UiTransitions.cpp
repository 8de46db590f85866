/*
 * Each screen has an age in seconds that becomes an alpha along a smooth curve. BeginFrame
 * measures the time step, AlphaOf ages the screens asked about, and EndFrame drops the rest, so
 * they must run in that order.
 */
#include "engine/platform/UiTransitions.h"

#include <algorithm>
#include <cmath>

namespace engine {

void UiTransitions::BeginFrame(int64_t frame, double seconds) {
    if (frame == frame_) return;  // the same frame drawn again
    const double step = seconds - now_;
    step_ = frame_ >= 0 && std::isfinite(step) ? static_cast<float>(std::max(step, 0.0)) : 0.0f;
    frame_ = frame;
    now_ = seconds;
}

float UiTransitions::AlphaOf(uint64_t screen, uint64_t canvas) {
    auto drawn = canvases_.try_emplace(canvas, CanvasSeen{frame_, frame_}).first;
    drawn->second.last = frame_;
    const bool canvasInView = drawn->second.first < frame_;
    auto [it, added] = shown_.try_emplace(screen, Shown{0.0f, frame_});
    Shown& shown = it->second;
    // A canvas first seen this frame does not count as in view, so its screens start fully aged.
    if (added && !canvasInView) shown.age = kFadeSeconds;
    if (!added && shown.frame != frame_) {
        shown.age += step_;  // it was drawn last time: EndFrame forgets the others
        shown.frame = frame_;
    }
    const float t = std::clamp(shown.age / kFadeSeconds, 0.0f, 1.0f);
    // At an age of 0.09, t is 0.5 and so is the alpha; at 0.045 it is about 0.16.
    return t * t * (3.0f - 2.0f * t);
}

void UiTransitions::EndFrame() {
    std::erase_if(shown_, [this](const auto& entry) { return entry.second.frame != frame_; });
    std::erase_if(canvases_, [this](const auto& entry) { return entry.second.last != frame_; });
}

void UiTransitions::Finish() {
    for (auto& [screen, shown] : shown_) shown.age = kFadeSeconds;
}

}  // namespace engine
