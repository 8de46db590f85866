#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine
class CharacterMotor;

// Camera-relative steering of a physics character motor on the same object, fed by the
// virtual joystick and the touch jump button in touch mode, or by the keyboard axes in simple
// mode (also when the scene has no touch controls).
class ZVK_ThirdPersonUserControl_Games : public engine::Component {
  public:
    static constexpr const char* kNoCameraWarning =
        "Warning: no main camera found. Third person character needs a Camera tagged "
        "\"MainCamera\", for camera-relative controls.";

    CharacterMotor* m_Character = nullptr;
    engine::GameObject* m_Cam = nullptr;
    engine::Vector3 m_CamForward;
    engine::Vector3 m_Move;
    bool m_Jump = false;
    float h = 0.0f;
    float v = 0.0f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

  private:
    void ReadJump(int mode);
    void ReadAxes(int mode);
    engine::Vector3 CameraRelativeMove();
};
