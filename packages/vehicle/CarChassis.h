#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

// The car's visible body. It leans against the car's acceleration (pitch when speeding up or
// braking, roll in turns), eased, so the car looks weighty without the physics body tilting.
// It also names the object that holds the colliders the player's version of the car adds
// (colliderParent), which the game switches with the car.
class CarChassis : public engine::Component {
  public:
    engine::GameObject* colliderParent = nullptr;
    float verticalLean = 3.0f;    // degrees of pitch per 10 m/s² forward acceleration
    float horizontalLean = 3.0f;  // degrees of roll per 10 m/s² sideways acceleration
    float maxLean = 6.0f;         // degrees
    float leanResponse = 4.0f;    // per second

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    engine::Rigidbody* body_ = nullptr;
    engine::Vector3 lastVelocity_;
    engine::Vector3 localAcceleration_;
    float pitch_ = 0.0f;
    float roll_ = 0.0f;
    bool hasVelocity_ = false;
};
