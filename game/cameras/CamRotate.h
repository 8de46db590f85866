#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class CanvasGroup;
class Transform;
}  // namespace engine

// A showroom rig that turns its target under a fixed camera: by drag, or slowly by itself.
class CamRotate : public engine::Component {
  public:
    engine::Transform* camObj = nullptr;
    engine::Transform* target = nullptr;
    float speed = 0.0f;  // auto spin, degrees per second
    float MultipleValue = 1.0f;
    engine::Camera* CameraObject = nullptr;
    engine::CanvasGroup* _Canvas = nullptr;
    engine::Vector3 prevPos = engine::Vector3::Zero();
    float EndLook = 60.0f;
    float startLook = 50.0f;
    float deltaX = 0.0f;
    bool ismainmenu = false;
    bool DragCheck = false;

    void Update() override;
    void Drag(bool DragValue);

  private:
    void ZoomAndFade();
    void TurnTarget();
};
