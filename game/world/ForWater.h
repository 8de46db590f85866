#pragma once

#include "engine/core/Component.h"

// Water that ends the run once: the player falling in hides the HUD and the car's shadow,
// switches the vehicle camera's underwater effects on (where the camera has them) and three
// game seconds later restarts through the gameplay screen.
class ForWater : public engine::Component {
  public:
    static constexpr float kRestartDelay = 3.0f;  // game seconds
    static constexpr const char* kWaterCameraType = "WaterCamera";
    static constexpr const char* kCameraControllerType = "CameraController";

    bool isCheck = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void Restart();

  private:
    static void SetCameraEffects(bool enabled);
};
