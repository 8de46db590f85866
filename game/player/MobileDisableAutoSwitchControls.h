#pragma once

#include "engine/core/Component.h"

namespace engine {
class PlayerInput;
}  // namespace engine

// Keeps the walking character on the touch scheme: the input system would otherwise switch
// schemes with the last device used.
class MobileDisableAutoSwitchControls : public engine::Component {
  public:
    engine::PlayerInput* playerInput = nullptr;

    void OnEnable() override;
    // Follows the level manager's current character; the setting is left as it is.
    void Setplayer();

  private:
    void BindToCurrentPlayer();
};
