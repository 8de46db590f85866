#pragma once

#include "engine/core/Component.h"
#include "packages/vehicle/CarLightKind.h"

// One light of a car. The car's controller says when it is lit (its kind decides by what);
// a disabled light, or one on an inactive object, stays dark.
class CarLight : public engine::Component {
  public:
    CarLightKind kind = CarLightKind::Headlight;
    float intensity = 1.0f;

    bool lit() const { return lit_ && isActiveAndEnabled(); }
    void SetLit(bool lit) { lit_ = lit; }

  private:
    bool lit_ = false;
};
