#pragma once

#include "engine/core/Component.h"

// The HUD's change-character button: it reaches the level manager through its singleton, so
// the HUD needs no path into the managers' objects.
class HudPlayerButtons : public engine::Component {
  public:
    void ChangePlayer();
};
