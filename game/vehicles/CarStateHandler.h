#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

// Keeps a car's motion while the activator has it switched off.
class CarStateHandler : public engine::Component {
  public:
    engine::Rigidbody* rb = nullptr;
    engine::Vector3 savedVelocity;
    engine::Vector3 savedAngularVelocity;
    bool isSaved = false;

    void Awake() override;

    void SaveState();
    void RestoreState();
};
