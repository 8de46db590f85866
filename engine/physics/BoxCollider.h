/*
 * Box collider whose only shape setting is its full edge lengths, before scale.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  public:
    Vector3 size = Vector3::One();

    ColliderShape shape() const override;
    bool ShapeIs(const ColliderShape& built) const override;
};

}  // namespace engine
