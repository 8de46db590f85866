#pragma once

#include <string_view>

#include "engine/core/WorldService.h"

namespace engine {

// The player's own UI size on top of every canvas's reference scaling: 1 is the designed
// size, 0.75 smaller, 1.5 larger. Taps and drawing both go through Canvas::scaleFactor, so
// they keep agreeing at any setting. The value lives in the world's preference store (read
// once when the service starts); without a store it stays 1.
class UiScale : public WorldService {
  public:
    static constexpr float kMin = 0.75f;
    static constexpr float kMax = 1.5f;
    static constexpr std::string_view kPreferenceKey = "UiScale";

    explicit UiScale(World& world);

    float factor() const { return factor_; }
    // Clamped to kMin..kMax and written to the preference store.
    void Set(float factor);

    static float Clamp(float factor);

  private:
    float factor_ = 1.0f;
};

}  // namespace engine
