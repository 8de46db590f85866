#pragma once

#include "engine/core/Component.h"

// The HUD's get-in and get-out buttons: they reach the scene's walking/driving switch through
// its singleton, so the HUD needs no path into the managers' objects.
class HudVehicleButtons : public engine::Component {
  public:
    void GetIn();
    void GetOut();
};
