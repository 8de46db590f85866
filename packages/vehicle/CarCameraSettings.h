#pragma once

#include "engine/core/Component.h"

// A car's own view for the chase camera: how far behind and how high it follows this car.
// The camera takes these when it starts following the car; ApplyToCamera hands them over now.
class CarCameraSettings : public engine::Component {
  public:
    float distance = 6.0f;  // m behind
    float height = 2.2f;    // m above

    // Gives these settings to every chase camera in the scene.
    void ApplyToCamera();
};
