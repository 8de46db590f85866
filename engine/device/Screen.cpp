/*
 * Reads display facts and the sleep setting from the current world's device; without a world,
 * facts are defaults and a new sleep setting is dropped.
 */
#include "engine/device/Screen.h"

#include "engine/device/Device.h"

namespace engine {

int Screen::width() {
    return Device::Facts().screenWidth;
}
int Screen::height() {
    return Device::Facts().screenHeight;
}
int Screen::currentRefreshRate() {
    return Device::Facts().refreshRate;
}

int Screen::sleepTimeout() {
    Device* d = Device::Current();
    return d ? d->app().sleepTimeout : SystemSetting;
}

void Screen::SetSleepTimeout(int timeout) {
    if (Device* d = Device::Current()) d->app().sleepTimeout = timeout;
}

}  // namespace engine
