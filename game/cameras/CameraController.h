#pragma once

#include "engine/core/Component.h"

class WaterCamera;

// The underwater camera after a car went into the water: the up and down arrows move it
// along world up, and the water look is on while it is below minHeight. Off until the water
// hazard turns it on.
class CameraController : public engine::Component {
  public:
    float speed = 6.0f;       // m/s
    float minHeight = 20.0f;  // m
    WaterCamera* waterCamera = nullptr;

    void Update() override;
};
