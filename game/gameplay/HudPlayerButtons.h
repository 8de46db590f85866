#pragma once

#include "engine/core/Component.h"

// The HUD's change-character button and the minimap, which opens the full-screen map when
// pressed: they reach the managers through their singletons, so the HUD needs no path into
// the managers' objects.
class HudPlayerButtons : public engine::Component {
  public:
    void ChangePlayer();
    void OpenMap();
};
