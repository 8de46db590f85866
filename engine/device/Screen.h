#pragma once

namespace engine {

// The display: size, refresh rate and whether it may sleep.
class Screen {
  public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static int width();
    static int height();
    static int currentRefreshRate();
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

}  // namespace engine
