#pragma once

namespace engine {

// The engine's quality levels: 0 high, 1 medium, 2 low (the game's own numbering).
class QualitySettings {
  public:
    static constexpr int kLevels = 3;
    static int GetQualityLevel();
    // Levels outside 0..2 are clamped, as engines do.
    static void SetQualityLevel(int level);
};

}  // namespace engine
