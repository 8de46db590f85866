#pragma once

#include <string>
#include <vector>

namespace engine {

// What the game has asked of the platform: frame rate, quality, screen sleep, vibration and
// the addresses it opened. Kept so that tests and scripts can check them.
struct ApplicationState {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;

    int targetFrameRate = -1;  // -1: the platform's default
    int qualityLevel = 2;      // 0 high, 1 medium, 2 low
    int sleepTimeout = kSystemSleep;
    int vibrations = 0;
    std::vector<std::string> openedUrls;
};

}  // namespace engine
