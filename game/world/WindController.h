#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
}

// Turns every fan of its list about the fan's own forward axis.
class WindController : public engine::Component {
  public:
    float rotateZSpeed = 100.0f;  // degrees per second
    std::vector<engine::GameObject*> AllFans;

    void Start() override;

  private:
    engine::Routine Turn(engine::GameObject* fan);
};
