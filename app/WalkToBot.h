#pragma once

#include "app/KeyBot.h"

class ThirdPersonController;
namespace engine {
struct Bounds;
}

namespace app {

// `walk-to PATH [SECONDS]`: walks the character on foot to within kArriveMeters of an object
// (of the nearest side of its solid colliders' box, when it has any: a car is walked up to,
// not into; or into one of its trigger zones, when it is only a zone, so the zone sees the
// character come in, turned zones included) with W, A, S and D. Walking is
// relative to the camera, so the bot picks the keys (one or two of the eight directions) closest to
// the way to the target as the camera sees it.
class WalkToBot final : public KeyBot {
  public:
    static constexpr float kArriveMeters = 2.0f;
    // Where the walker is tested for being inside a zone: a small ball at its chest.
    static constexpr float kChestHeight = 0.9f;
    static constexpr float kChestRadius = 0.05f;

    explicit WalkToBot(HeadlessSession& session) : KeyBot(session, "walk-to") {}

  private:
    std::string Locate(engine::Vector3& position) override;
    engine::Vector3 Aim(const engine::GameObject& target, const engine::Vector3& from) override;
    bool Arrived(float distance) const override {
        return intoZone_ ? distance <= 0.0f : distance <= kArriveMeters;
    }
    void Steer(const engine::Vector3& position, const engine::Vector3& target) override;
    // Where to make for to get into a zone: `from` itself once inside one.
    engine::Vector3 IntoZone(const engine::GameObject& target, const engine::Bounds& box,
                             const engine::Vector3& from);

    ThirdPersonController* walker_ = nullptr;
    bool intoZone_ = false;  // the target is only a trigger zone: arrive inside it
};

}  // namespace app
