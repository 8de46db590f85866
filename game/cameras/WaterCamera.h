#pragma once

#include "engine/core/Component.h"

// The underwater look of a camera: while effectActive the camera draws through a murky
// blue-green tint instead of the sky.
class WaterCamera : public engine::Component {
  public:
    bool effectActive = false;
};
