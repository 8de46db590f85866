#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}  // namespace engine

// Keeps its object where another one is (position only), before the frame's updates read it:
// lets a free-mode-only object such as the car activator measure from the player's view.
class FollowPosition : public engine::Component {
  public:
    engine::Transform* target = nullptr;

    void Update() override;
    void LateUpdate() override;

  private:
    void Follow();
};
