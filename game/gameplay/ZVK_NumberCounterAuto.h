#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

// An animated counter that climbs to its value in a fixed number of equal steps, `rate`
// seconds apart, with a tick for every step; what the steps leave over is added at the end.
class ZVK_NumberCounterAuto : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    int reward = 0;          // the value counted to
    int numOfiteration = 0;  // steps per value
    float rate = 0.0f;       // seconds between steps
    std::vector<engine::Text*> rewradMoneyText;
    std::vector<int> addCointList;
    int tempMoney = 0;  // the running total
    engine::AudioSource* coinsSource = nullptr;
    Clip coinsCountSound;

    static constexpr float kUpdateDelaySeconds = 0.2f;
    static constexpr float kCheckingDelaySeconds = 1.0f;

    // Counts `value` up from 0 after a fifth of a second.
    void UpdateScore(int value);
    // Counts the current reward up again after a second.
    void OnChecking();
    // Delayed call by name: runs the count-up.
    void ScoreCounter();

  private:
    engine::Routine CountUp();
    void SetLabel(size_t index, int value);
};
