#pragma once

#include <functional>
#include <string>

#include "engine/core/WorldService.h"
#include "engine/device/ApplicationState.h"
#include "engine/device/DeviceFacts.h"

namespace engine {

// The device facts of a world. Game code reads them through Device::Facts(); scripts and
// tests change them to play on another device.
class Device : public WorldService {
  public:
    explicit Device(World& world) : WorldService(world) {}

    DeviceFacts& facts() { return facts_; }
    const DeviceFacts& facts() const { return facts_; }
    ApplicationState& app() { return app_; }

    // Who opens an accepted address: headless runs only record it; the windowed game starts
    // the browser. Returns whether it was opened.
    using UrlOpener = std::function<bool(const std::string&)>;
    void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
    bool OpenUrl(const std::string& url);

    // The facts of the current world's device (made on first use); the defaults when no
    // world is current.
    static DeviceFacts& Facts();
    // The current world's device; null when no world is current.
    static Device* Current();

  private:
    DeviceFacts facts_;
    ApplicationState app_;
    UrlOpener opener_;
};

}  // namespace engine
