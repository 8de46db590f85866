/*
 * Keeps the quality level in the current world's device state, reading 2 (low) without a world.
 */
#include "engine/device/QualitySettings.h"

#include <algorithm>

#include "engine/device/Device.h"

namespace engine {

int QualitySettings::GetQualityLevel() {
    Device* d = Device::Current();
    return d ? d->app().qualityLevel : 2;
}

void QualitySettings::SetQualityLevel(int level) {
    // A level of 5 is stored as 2, and -1 as 0.
    if (Device* d = Device::Current()) d->app().qualityLevel = std::clamp(level, 0, kLevels - 1);
}

}  // namespace engine
