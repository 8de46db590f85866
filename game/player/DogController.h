#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/waiting/Routine.h"
#include "game/player/DogPathfinder.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
class CharacterMotor;
class Dogs;

// The companion dog: walks at the player's right side at the player's pace and heading, runs
// for the thrown ball and brings it back, and can be swapped for the dog whose look-alike the
// player stands at. It is moved directly (its body is kinematic), stays on the ground under
// it, and walks round the town's obstacles on a grid path when the straight way is blocked.
class DogController : public engine::Component {
  public:
    engine::Animator* Main_Animator = nullptr;
    int CurrentAnimal = 0;
    engine::GameObject* CuurentAnimal = nullptr;
    engine::Transform* player = nullptr;
    CharacterMotor* playerController = nullptr;
    Dogs* AllDogs = nullptr;
    float rightSideOffset = 1.0f;
    float followSpeed = 3.0f;
    float runSpeed = 6.0f;
    float playerWalkSpeed = 1.0f;
    float playerRunSpeed = 3.0f;
    bool isFetchingBall = false;
    engine::AudioSource* audioSource = nullptr;
    engine::GameObject* ClonePlayer = nullptr;
    engine::GameObject* PrevousPlayer = nullptr;
    engine::GameObject* DogButton = nullptr;
    // What the dog walks round (lamps, trees, benches, buildings) and what it stands on.
    int obstacleLayers = (1 << 0) | (1 << 9);
    int groundLayers = (1 << 13) | (1 << 14) | (1 << 15);

    static constexpr float kReachDistance = 0.5f;  // at the ball, back at the side
    static constexpr float kPickUpSeconds = 0.2f;
    // A ball the dog cannot get nearer to for this long (it lies out of reach) is given up.
    static constexpr float kGiveUpSeconds = 5.0f;
    static constexpr float kBodyRadius = 0.35f;      // room the dog needs round obstacles
    static constexpr float kObstacleHeight = 0.35f;  // above the ground, where it is tested
    static constexpr float kReplanSeconds = 0.5f;
    static constexpr float kNoWayReplanSeconds = 2.0f;

    // The scene's companion dog: the controller on the game manager's Dog, or null.
    static DogController* Current();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void ThrowBall();
    void trowBall();
    void SetAnimal();
    void CheckForJump();
    void ChangePlayer();

    // The point the dog keeps to: the player's right side.
    engine::Vector3 RightSide() const;
    const DogPathfinder& pathfinder() const { return pathfinder_; }
    // Corners of the detour being walked; empty while the straight way is clear.
    const std::vector<engine::Vector3>& detour() const { return detour_; }

  private:
    engine::Routine FetchBall();
    engine::Routine SetAnimalRoutine();
    engine::Transform* Ball() const;
    void SetSpeed(float speed);
    void SetFetching(bool fetching);
    void EndFetch();
    // Walks towards `target` by at most `step` metres, round obstacles; true when it walked a
    // detour (the dog then faces the way it goes).
    bool StepTowards(engine::Vector3 target, float step);
    engine::Vector3 FollowDetour(engine::Vector3 from, float step);
    float GroundHeight(engine::Vector3 at, float fallback) const;
    void FaceFlat(engine::Vector3 point);
    void ShowMouthBall(bool shown);
    void ShowDogButton(bool shown);
    bool ObstacleAt(engine::Vector3 point) const;

    DogPathfinder pathfinder_;
    std::vector<engine::Vector3> detour_;
    engine::Vector3 detourGoal_;
    float replanTimer_ = 0.0f;
    bool planned_ = false;  // a plan (maybe "no way") for the current goal is in hand
};
