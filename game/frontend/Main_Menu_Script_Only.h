#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// A marker of the menu scene: it lifts any audio pause left over from the game.
class Main_Menu_Script_Only : public engine::Component {
  public:
    static inline Main_Menu_Script_Only* Main_INS = nullptr;

    engine::GameObject* Loading_Picture_Show = nullptr;  // unused, kept for the scene

    void Start() override;
    void OnDestroy() override;
};
