#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round ends along `direction` (0 x, 1 y, 2 z). `height` runs end to end;
// a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override;
};

}  // namespace engine
