#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest of the transform's three scale factors.
class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace engine
