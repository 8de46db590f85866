#pragma once

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Text;
}  // namespace engine

// A balance label that counts up to the coin balance one coin at a time, slowly at first and
// then at a steady pace, going on from the number it showed last.
class CoinManager : public engine::Component {
  public:
    engine::Text* coinsText = nullptr;
    float initialSpeed = 0.1f;     // seconds before the first coin
    float speedDecrement = 0.01f;  // each coin comes this much sooner than the last
    int currentCoins = 0;          // the number shown
    float currentSpeed = 0.0f;

    // The one step below 0.05 in single precision: the floor of the wait, per second of frame.
    static constexpr float kFloorPerFrameSecond = 0.049999997f;
    static constexpr float kSteadyWaitSeconds = 0.01f;

    void AddingCoins();

  private:
    engine::Routine CountToBalance();
};
