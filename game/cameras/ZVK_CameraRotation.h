#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

// A simple rig that turns its target by drag (the opposite way to CamRotate) or slowly by
// itself, and keeps its camera aligned with the target.
class ZVK_CameraRotation : public engine::Component {
  public:
    engine::Transform* camObj = nullptr;
    engine::Transform* target = nullptr;
    float speed = 0.0f;
    engine::Vector3 prevPos = engine::Vector3::Zero();
    bool isMainMenu = false;

    void Update() override;
    void ExitMainMenu(bool value);

  private:
    void TurnTarget();
};
