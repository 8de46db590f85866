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
};

}  // namespace engine
