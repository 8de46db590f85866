#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Lets HUD buttons show and hide other objects from their click lists, e.g. swap a toggle's
// on and off buttons after its handler has run.
class HudObjectSwitch : public engine::Component {
  public:
    void Show(engine::GameObject* target);
    void Hide(engine::GameObject* target);
};
