#pragma once

#include <string_view>

namespace engine {
class Collider;
}

// Who touched a hazard. A collider counts as the player when it, or the body it belongs to,
// carries the "Player" tag, or when it belongs to the car the player is driving (cars keep
// their "Vehicle" tag while driven).
class PlayerContact {
  public:
    static constexpr const char* kPlayerTag = "Player";

    static bool IsPlayer(const engine::Collider& collider);
    // The collider's own object or its body's object carries `tag`.
    static bool HasTag(const engine::Collider& collider, std::string_view tag);
};
