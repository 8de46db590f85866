#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Renderer;
}

// A loose prop (a bin, a cone, a barrier) that is knocked over when the player, a driven car
// or an AI car comes into its trigger: it gets a body for five seconds and lies where it fell.
// Once no camera sees it, it is put back where it stood.
class ZVK_AddRigidbody : public engine::Component {
  public:
    static constexpr float kMass = 50.0f;
    static constexpr float kBodySeconds = 5.0f;
    static constexpr float kCheckSeconds = 3.0f;

    engine::Vector3 pos;
    engine::Quaternion rot;
    engine::Renderer* rend = nullptr;
    bool trig = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Delayed call by name: the body goes, the prop stays where it lies.
    void RemoveBody();

  private:
    engine::Routine ResetWhenUnseen();
    static bool Knocks(const engine::Collider& other);
};
