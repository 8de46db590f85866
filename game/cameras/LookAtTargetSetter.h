#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class LookAtConstraint;
}  // namespace engine

// On the cut-scene camera: points its look-at constraint at the vehicle being shown.
class LookAtTargetSetter : public engine::Component {
  public:
    engine::LookAtConstraint* lookAt = nullptr;  // found on this object when not set

    void SetTarget(engine::GameObject* target);
};
