#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Shows, each time its object is activated, the objects listed for the game being played and
// hides the other listed ones: the end screens' buttons and windows differ between free play
// and the level modes. An object in several lists is shown when any of them applies.
class ModeObjects : public engine::Component {
  public:
    std::vector<engine::GameObject*> freeMode;
    std::vector<engine::GameObject*> levelModeZero;
    std::vector<engine::GameObject*> otherLevelModes;  // level modes 1 and 2

    void OnEnable() override;
};
