#pragma once

#include <string>

#include "packages/adnetwork/AdFormat.h"

namespace engine {
class GameObject;
class Text;
class World;
}  // namespace engine

namespace adnet {

// A full-screen advert on screen: its own root canvas "AdOverlay" above everything, the
// advert's picture, a countdown and a close button ("AdOverlay/Close"). A rewarded format
// says whether the reward is earned yet; it is earned when the countdown runs out.
class AdOverlay {
  public:
    AdOverlay(engine::World& world, AdFormat format, float seconds);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Advances the countdown; true on the call where it runs out.
    bool Tick(float realSeconds);
    void RunOut();
    bool finished() const { return remaining_ <= 0.0f; }
    float remaining() const { return remaining_; }

  private:
    void Refresh();

    engine::GameObject* root_ = nullptr;
    engine::Text* countdown_ = nullptr;
    engine::Text* rewardNote_ = nullptr;
    AdFormat format_;
    float remaining_;
};

}  // namespace adnet
