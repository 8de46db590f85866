#pragma once

#include "engine/core/WorldService.h"
#include "engine/device/DeviceFacts.h"

namespace engine {

// The device facts of a world. Game code reads them through Device::Facts(); scripts and
// tests change them to play on another device.
class Device : public WorldService {
  public:
    explicit Device(World& world) : WorldService(world) {}

    DeviceFacts& facts() { return facts_; }
    const DeviceFacts& facts() const { return facts_; }

    // The facts of the current world's device (made on first use); the defaults when no
    // world is current.
    static DeviceFacts& Facts();

  private:
    DeviceFacts facts_;
};

}  // namespace engine
