#pragma once

#include <string>

namespace engine {

// What the game may ask about the machine it runs on. Headless runs and tests set these
// to whatever device they want to pretend to be.
struct DeviceFacts {
    std::string model = "Headless";
    int memoryMB = 4096;
    int refreshRate = 60;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool internetReachable = true;
    // Today as days since 1970-01-01. A fixed day unless the windowed game fills it in from
    // the system date, so that runs which count days (daily rewards) stay reproducible.
    int calendarDay = 20000;
};

}  // namespace engine
