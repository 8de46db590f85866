#pragma once

#include <cstdint>

namespace engine {

// Time of the current world, in seconds unless the name says otherwise.
class Time {
  public:
    static float time();       // game time since start, scaled
    static float deltaTime();  // scaled frame time; the fixed step inside FixedUpdate
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);  // negative values become 0
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

}  // namespace engine
