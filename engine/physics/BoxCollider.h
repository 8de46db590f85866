#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    Vector3 size = Vector3::One();

    ColliderShape shape() const override;
};

}  // namespace engine
