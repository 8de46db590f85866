#pragma once

#include <string>

namespace engine {

// Facts about the device the game runs on.
class SystemInfo {
  public:
    static std::string deviceModel();
    static int systemMemorySize();  // MB
};

}  // namespace engine
