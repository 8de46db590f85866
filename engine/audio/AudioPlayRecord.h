#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A clip that started on a source (for tests and the script transcript).
struct AudioPlayRecord {
    int64_t frame = 0;
    uint64_t sourceId = 0;
    std::string objectPath;
    std::string clip;
    bool oneShot = false;
};

}  // namespace engine
