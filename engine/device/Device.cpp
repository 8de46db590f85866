#include "engine/device/Device.h"

#include "engine/core/World.h"

namespace engine {

DeviceFacts& Device::Facts() {
    if (World* world = World::Current()) return world->Service<Device>().facts();
    // Writes without a world have nothing to describe: each call starts from the defaults.
    static DeviceFacts defaults;
    defaults = DeviceFacts{};
    return defaults;
}

Device* Device::Current() {
    World* world = World::Current();
    return world ? &world->Service<Device>() : nullptr;
}

bool Device::OpenUrl(const std::string& url) {
    app_.openedUrls.push_back(url);
    return opener_ ? opener_(url) : true;
}

}  // namespace engine
