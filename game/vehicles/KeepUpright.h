#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// Holds its object at one world rotation, whatever its parent does.
class KeepUpright : public engine::Component {
  public:
    engine::Vector3 KeepRot{0.0f, 180.0f, 90.0f};  // Euler degrees
    engine::Quaternion WantedRot;

    void Awake() override;
    void LateUpdate() override;
};
