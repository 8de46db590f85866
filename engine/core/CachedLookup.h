#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// What `World::FindObjectsOfType<T>` answers, kept between calls and looked for again only once
// the world's look-up version has moved, so a component that reaches for the same kind of
// objects every frame pays for the search only when objects came, went or switched.
template <class T>
class CachedLookup {
  public:
    explicit CachedLookup(bool includeInactive = false) : includeInactive_(includeInactive) {}

    const std::vector<T*>& Get(const World& world) {
        if (world_ != &world || version_ != world.lookupVersion()) {
            found_ = world.FindObjectsOfType<T>(includeInactive_);
            world_ = &world;
            version_ = world.lookupVersion();
        }
        return found_;
    }

  private:
    bool includeInactive_;
    const World* world_ = nullptr;
    uint64_t version_ = 0;
    std::vector<T*> found_;
};

}  // namespace engine
