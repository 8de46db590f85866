#pragma once

#include "engine/core/Component.h"

// The HUD's change-character and change-dog buttons and the minimap, which opens the full-screen
// map when pressed: they reach the managers through their singletons, so the HUD needs no path into
// the managers' objects.
class HudPlayerButtons : public engine::Component {
  public:
    void ChangePlayer();
    // Swaps the companion dog for the one whose look-alike the player stands at.
    void ChangeDog();
    void OpenMap();
};
