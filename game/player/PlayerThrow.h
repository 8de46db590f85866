#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
class DogController;
class ThirdPersonInput;

// On each playable character: the throw flag of its input record throws a ball for the dog.
// The character stops, plays its throw, lets the ball go from the hand after throwDelay
// seconds, and a second later walks on while the dog runs for it.
class PlayerThrow : public engine::Component {
  public:
    std::vector<engine::GameObject*> ballTemplates;  // per dog number (DogId.MyID)
    float throwForce = 15.0f;                        // m/s given to the ball
    float throwDelay = 2.0f;                         // from the throw to the ball's release
    engine::Transform* throwPoint = nullptr;         // the hand
    ::DogController* DogController = nullptr;
    engine::Animator* animator = nullptr;
    ThirdPersonInput* input = nullptr;

    static constexpr float kFetchDelaySeconds = 1.0f;

    void Start() override;
    void Update() override;

    void PlayThrowAnimation();
    // Lets the ball go: made from the dog's template at the hand, given its speed, and handed to
    // the dog, which is sent after it a second later.
    void ThrowBallWithDelay();
    void callFacteh();

    // The last ball thrown (null before the first).
    engine::GameObject* lastBall() const { return lastBall_; }

  private:
    engine::Routine ThrowRoutine();
    int BallNumber() const;

    engine::GameObject* lastBall_ = nullptr;
};
