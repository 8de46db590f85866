#pragma once

#include "engine/core/Component.h"

// On each showroom vehicle: how close and how far the showroom camera may be.
class CarAngale : public engine::Component {
  public:
    float maxDistance = 4.5f;
    float minDistance = 4.5f;
};
