#pragma once

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

// Shakes a camera about its local position while shakeDuration is positive. The time runs
// out only while `car` is set; without it the shake goes on until someone clears the duration.
class CameraShake : public engine::Component {
  public:
    engine::GameObject* car = nullptr;
    float shakeAmount = 0.1f;  // m
    float decreaseFactor = 1.0f;
    float shakeDuration = 0.0f;  // s left
    engine::Vector3 originalPos;

    void Start() override;
    void Update() override;

  private:
    // Its own draws, so a shake leaves the world's random sequence as it would be without it.
    static constexpr std::uint64_t kShakeSeed = 0x7368616b65;
    engine::Random random_{kShakeSeed};
};
