#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AnimatorController;
}

// The dog's animator controllers, one per body size, in the shared controller library from
// start-up. States: Idle (with the bored animations), Walk, Run, Fetch, Sit and Jump; a smaller
// dog takes quicker steps. Parameters: "Speed" (0 stand, 1 walk, 2 run), "Fetch" (running for
// the ball and bringing it back; the dog sits when it ends), "Jump" and "BoredAnimation".
class DogAnimatorController {
  public:
    static constexpr const char* kSmall = "DogSmall";
    static constexpr const char* kMedium = "DogMedium";
    static constexpr const char* kLarge = "DogLarge";

    static constexpr float kTimeUntilBored = 8.0f;  // seconds of standing before a bored animation
    static constexpr int kBoredAnimations = 2;      // scratching, looking round
    static constexpr float kIdleLoopSeconds = 2.0f;
    static constexpr float kSitSeconds = 2.5f;

    // `stepSeconds` is one walking stride; running strides take two thirds of it.
    static std::shared_ptr<const engine::AnimatorController> Build(std::string_view name,
                                                                   float stepSeconds);
};
