/*
 * Reads the model and memory size from the current device facts, or their defaults without a
 * world.
 */
#include "engine/device/SystemInfo.h"

#include "engine/device/Device.h"

namespace engine {

std::string SystemInfo::deviceModel() {
    return Device::Facts().model;
}
int SystemInfo::systemMemorySize() {
    return Device::Facts().memoryMB;
}

}  // namespace engine
