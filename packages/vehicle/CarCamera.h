#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "packages/vehicle/CarCameraMode.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The chase camera (on the camera rig; the engine Camera may sit on it or below it). In
// third-person mode it follows its car from behind and above at the car's own distance and
// height (CarCameraSettings), easing towards that spot and view. In cinematic mode it watches
// the car from the nearest of its fixed spots, or circles it slowly when it has none.
// With no target it follows the car the player drives. Moves in game time, after the frame.
class CarCamera : public engine::Component {
  public:
    engine::GameObject* target = nullptr;
    CarCameraMode cameraMode = CarCameraMode::ThirdPerson;
    float distance = 6.0f;           // m behind the car
    float height = 2.2f;             // m above the car
    float lookHeight = 1.0f;         // m above the car's origin that it looks at
    float positionSmoothing = 6.0f;  // per second
    float rotationSmoothing = 8.0f;  // per second
    std::vector<engine::Transform*> cinematicSpots;
    float orbitRadius = 10.0f;  // m, cinematic orbit without spots
    float orbitHeight = 3.5f;   // m
    float orbitSpeed = 12.0f;   // degrees per second

    void SetTarget(engine::GameObject* car);
    void SetMode(int mode);
    void SetThirdPersonMode() { SetMode(static_cast<int>(CarCameraMode::ThirdPerson)); }
    void SetCinematicMode() { SetMode(static_cast<int>(CarCameraMode::Cinematic)); }
    void ChangeCamera();  // third person <-> cinematic
    void ApplySettings(float newDistance, float newHeight);
    // Jumps to the spot of the current mode at once (after a cut or a teleport).
    void Snap() { snap_ = true; }

    engine::GameObject* followed() const;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::Vector3 ThirdPersonSpot(const engine::Transform& car) const;
    engine::Vector3 CinematicSpot(const engine::Transform& car, float dt);
    void TakeCarSettings(engine::GameObject& car);

    bool snap_ = true;
    engine::Vector3 offset_;  // camera from the car
    float orbitAngle_ = 0.0f;
    const engine::GameObject* settingsTakenFrom_ = nullptr;
};
