#pragma once

namespace engine {

// Phone hardware the game pokes.
class Handheld {
  public:
    static void Vibrate();
    static int vibrationCount();  // how many times Vibrate ran (tests)
};

}  // namespace engine
