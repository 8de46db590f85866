/*
 * Throws the ball that belongs to the current dog and sends the dog after it. Update starts
 * ThrowRoutine, which plays the animation, waits throwDelay seconds so the arm can swing, then
 * creates and launches the ball. After a further kFetchDelaySeconds, callFacteh tells the dog
 * controller to fetch. The joystick is reset when the animation starts and restored in that last
 * step, so the chain has to reach its end.
 */
#include "game/player/PlayerThrow.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "game/player/DogController.h"
#include "game/player/DogId.h"
#include "game/player/Dogs.h"
#include "game/player/ZVK_GameControl.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/character/ThirdPersonInput.h"

HT_REFLECT(PlayerThrow, engine::Component) {
    using M = PlayerThrow;
    type.Field("ballTemplates", &M::ballTemplates);
    type.Field("throwForce", &M::throwForce);
    type.Field("throwDelay", &M::throwDelay);
    type.Field("throwPoint", &M::throwPoint);
    type.Field("DogController", &M::DogController);
    type.Method("PlayThrowAnimation", &M::PlayThrowAnimation);
    type.Method("ThrowBallWithDelay", &M::ThrowBallWithDelay);
    type.Method("callFacteh", &M::callFacteh);
}

void PlayerThrow::Start() {
    animator = GetComponent<engine::Animator>();
    input = GetComponent<ThirdPersonInput>();
}

void PlayerThrow::Update() {
    if (input && input->throwBall) {
        // Clearing the flag makes one press start one routine rather than one per frame.
        input->throwBall = false;
        StartCoroutine(ThrowRoutine());
    }
}

engine::Routine PlayerThrow::ThrowRoutine() {
    PlayThrowAnimation();
    co_await engine::WaitForSeconds{throwDelay};
    ThrowBallWithDelay();
}

void PlayerThrow::PlayThrowAnimation() {
    if (ZVK_GameControl::manager) ZVK_GameControl::manager->ResetJoystick();
    // The parameter is checked first because not every animator has to define a Throw trigger.
    if (animator && animator->HasParameter("Throw")) animator->SetTrigger("Throw");
    ProgressAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::Interstitial, "Admob",
                                  "Dog_Going_For_Ball");
}

int PlayerThrow::BallNumber() const {
    const engine::GameObject* model = DogController ? DogController->CuurentAnimal : nullptr;
    const DogId* id = model ? model->GetComponent<DogId>() : nullptr;
    // Without a controller, a model or an id on it, the first template is used.
    return id ? id->MyID : 0;
}

void PlayerThrow::ThrowBallWithDelay() {
    // A number past the end of ballTemplates gives null, and no ball is made.
    const engine::GameObject* original = Dogs::At(ballTemplates, BallNumber());
    if (original) {
        engine::GameObject& ball = world().Instantiate(*original);
        const engine::Transform& from = throwPoint ? *throwPoint : transform();
        ball.transform().SetPositionAndRotation(from.position(), from.rotation());
        lastBall_ = &ball;
        // The new ball's transform is left in the dog's table, where the dog controller can find
        // it. The slot is CurrentAnimal, while the template was chosen by the model's MyID.
        if (DogController && DogController->AllDogs) {
            std::vector<engine::Transform*>& fetched = DogController->AllDogs->All_FatchThings;
            const int slot = DogController->CurrentAnimal;
            if (slot >= 0) {
                // Grows the table just far enough: slot 3 in a table of 2 makes it 4 long, with
                // slot 2 left null.
                if (static_cast<int>(fetched.size()) <= slot) fetched.resize(slot + 1, nullptr);
                fetched[slot] = &ball.transform();
            }
        }
        // The ball starts at throwPoint but is pushed along this object's own forward direction.
        if (auto* body = ball.GetComponent<engine::Rigidbody>())
            body->AddForce(transform().forward() * throwForce, engine::ForceMode::VelocityChange);
    }
    // Scheduled outside the block above, so the joystick comes back even when no ball was made.
    Invoke("callFacteh", kFetchDelaySeconds);
}

void PlayerThrow::callFacteh() {
    if (ZVK_GameControl::manager) ZVK_GameControl::manager->RestoreJoystick();
    if (DogController) DogController->ThrowBall();
}
