/*
 * Counts vibration requests in the current world's device state; without a world the count reads
 * zero.
 */
#include "engine/device/Handheld.h"

#include "engine/device/Device.h"

namespace engine {

void Handheld::Vibrate() {
    if (Device* d = Device::Current()) ++d->app().vibrations;
}

int Handheld::vibrationCount() {
    Device* d = Device::Current();
    return d ? d->app().vibrations : 0;
}

}  // namespace engine
