/*
 * Keeps the dog at the player's right side and sends it after a thrown ball. Update does the
 * following and FetchBall the fetching; isFetchingBall makes sure that only one of them moves the
 * dog. Both move it through StepTowards, which goes straight when the way is clear and otherwise
 * along a planned detour, then sets it on the ground. CurrentAnimal is the index into the tables
 * of AllDogs for model, animator, voice, ball and mouth ball, so ChangePlayer must run after it
 * changes.
 */
#include "game/player/DogController.h"

#include <limits>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflection/Reflect.h"
#include "engine/waiting/Routine.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/Dogs.h"
#include "game/player/ZVK_GameControl.h"
#include "game/services/AdvertConventions.h"
#include "packages/character/CharacterMotor.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

HT_REFLECT(DogController, engine::Component) {
    using M = DogController;
    type.Field("Main_Animator", &M::Main_Animator);
    // CurrentAnimal is the index of the chosen dog, CuurentAnimal the model object ChangePlayer
    // last switched on for it.
    type.Field("CurrentAnimal", &M::CurrentAnimal);
    type.Field("CuurentAnimal", &M::CuurentAnimal);
    type.Field("player", &M::player);
    type.Field("playerController", &M::playerController);
    type.Field("AllDogs", &M::AllDogs);
    type.Field("rightSideOffset", &M::rightSideOffset);
    type.Field("followSpeed", &M::followSpeed);
    type.Field("runSpeed", &M::runSpeed);
    type.Field("playerWalkSpeed", &M::playerWalkSpeed);
    type.Field("playerRunSpeed", &M::playerRunSpeed);
    type.Field("isFetchingBall", &M::isFetchingBall);
    type.Field("audioSource", &M::audioSource);
    type.Field("ClonePlayer", &M::ClonePlayer);
    type.Field("PrevousPlayer", &M::PrevousPlayer);
    type.Field("DogButton", &M::DogButton);
    type.Field("obstacleLayers", &M::obstacleLayers);
    type.Field("groundLayers", &M::groundLayers);
    type.Method("ThrowBall", &M::ThrowBall);
    type.Method("trowBall", &M::trowBall);
    type.Method("SetAnimal", &M::SetAnimal);
    type.Method("CheckForJump", &M::CheckForJump);
    type.Method("ChangePlayer", &M::ChangePlayer);
}

namespace {

constexpr float kGroundProbeAbove = 1.0f;
constexpr float kGroundProbeDepth = 3.0f;
constexpr float kDetourGoalSlack = 1.0f;  // the goal may wander this far before a new plan
constexpr float kProgressEpsilon = 0.05f;

// Drops the height, so that slopes and steps don't count in distances, speeds or directions.
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

// A pointer can outlast its object, so both the transform and its game object are asked whether
// they are destroyed.
bool Alive(const Transform* t) {
    return t && !t->destroyed() && !t->gameObject().destroyed();
}

void SetActiveIfAny(GameObject* object, bool active) {
    if (object && !object->destroyed()) object->SetActive(active);
}

}  // namespace

DogController* DogController::Current() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    return game && game->Dog && !game->Dog->destroyed() ? game->Dog->GetComponent<DogController>()
                                                        : nullptr;
}

// --- activation ---

void DogController::OnEnable() {
    // The path search asks this object what is blocked. A detour from before the dog was switched
    // off is dropped, as the dog or the player may be elsewhere by now.
    pathfinder_.SetBlockedTest([this](Vector3 point) { return ObstacleAt(point); });
    detour_.clear();
    planned_ = false;
    ChangePlayer();
    // The dog that follows hides its look-alike, so the same animal isn't seen twice.
    if (AllDogs) PrevousPlayer = Dogs::At(AllDogs->All_Animal_Clones, CurrentAnimal);
    SetActiveIfAny(PrevousPlayer, false);
    ShowMouthBall(false);
    ShowDogButton(true);
}

void DogController::Start() {
    // The level manager may have chosen the character after this woke.
    if (!player) ChangePlayer();
}

void DogController::OnDisable() {
    // A fetch cut short would leave this set, and both Update and trowBall do nothing while it is.
    isFetchingBall = false;
    if (Main_Animator) Main_Animator->SetBool("Fetch", false);
    if (Transform* ball = Ball()) world().Destroy(ball->gameObject());
    ShowDogButton(true);
    ShowMouthBall(false);
}

void DogController::ChangePlayer() {
    audioSource = GetComponent<engine::AudioSource>();
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace; level && level->TpsPlayer) {
        player = &level->TpsPlayer->transform();
        playerController = level->TpsPlayer->GetComponent<CharacterMotor>();
    }
    if (!AllDogs) return;
    // All models go off before the chosen one goes on, so exactly one can show, whichever was
    // active before.
    for (GameObject* model : AllDogs->All_Dogs) SetActiveIfAny(model, false);
    GameObject* model = Dogs::At(AllDogs->All_Dogs, CurrentAnimal);
    SetActiveIfAny(model, true);
    if (Main_Animator) {
        const std::string controller = Dogs::At(AllDogs->All_AnimatorController, CurrentAnimal);
        // An empty name leaves the animator with the controller it has.
        if (!controller.empty()) Main_Animator->SetControllerByName(controller);
        Main_Animator->avatar = Dogs::At(AllDogs->All_DogsAwatar, CurrentAnimal);
    }
    CuurentAnimal = model;
}

// --- following ---

Vector3 DogController::RightSide() const {
    return player->position() + player->right() * rightSideOffset;
}

void DogController::Update() {
    // During a fetch the routine moves the dog; following as well would pull it back to the
    // player.
    if (isFetchingBall || !player || !Alive(player)) return;
    // A character handed over before it first woke may have made its motor only since.
    if (!playerController) playerController = player->gameObject().GetComponent<CharacterMotor>();
    const float dt = engine::Time::deltaTime();
    const float pace = playerController ? Flat(playerController->velocity()).magnitude() : 0.0f;
    float speed = followSpeed;
    // The faster limit is tested first. The values 2, 1 and 0 lie on either side of the animator's
    // limits of 1.5 and 0.5, for running, walking and standing.
    if (pace > playerRunSpeed) {
        speed = runSpeed;
        SetSpeed(2.0f);
    } else {
        SetSpeed(pace > playerWalkSpeed ? 1.0f : 0.0f);
    }
    const bool detoured = StepTowards(RightSide(), speed * dt);
    // On a straight way the dog turns gradually to face as the player does; on a detour
    // StepTowards has already turned it along its path.
    if (!detoured)
        transform().SetRotation(
            Quaternion::Slerp(transform().rotation(), player->rotation(), dt * followSpeed));
}

// Moves at most `step` along the ground. True means it followed a detour and has set the facing;
// on false the caller must turn the dog.
bool DogController::StepTowards(Vector3 target, float step) {
    const Vector3 here = transform().position();
    Vector3 next = here;
    bool detoured = false;
    if (pathfinder_.Clear(here, target)) {
        // Forgetting the plan here makes the next obstacle start a new search at once instead of
        // waiting for the timer.
        detour_.clear();
        planned_ = false;
        const Vector3 flat = Vector3::MoveTowards(Flat(here), Flat(target), step);
        next = {flat.x, target.y, flat.z};
    } else {
        replanTimer_ -= engine::Time::deltaTime();
        // A new search is made when there is no plan, when the timer has run out, or when the
        // target has moved more than 1 from where the plan leads.
        if (!planned_ || replanTimer_ <= 0.0f ||
            Vector3::Distance(Flat(detourGoal_), Flat(target)) > kDetourGoalSlack) {
            detour_ = pathfinder_.FindPath(here, target);
            detourGoal_ = target;
            planned_ = true;
            // No way there: the search is the costly part, so do not keep asking.
            replanTimer_ = detour_.empty() ? kNoWayReplanSeconds : kReplanSeconds;
        }
        // With no way found, or all corners passed before the next search, the dog heads straight
        // for the target and doesn't wait behind the obstacle.
        if (detour_.empty()) {
            const Vector3 flat = Vector3::MoveTowards(Flat(here), Flat(target), step);
            next = {flat.x, target.y, flat.z};
        } else {
            next = FollowDetour(here, step);
            detoured = true;
        }
    }
    next.y = GroundHeight(next, next.y);
    // The dog still stands at the old place, so this point lies five steps ahead. FaceFlat ignores
    // distances under 0.001; a step of 0.0005 alone would be ignored, but five make 0.0025 and
    // turn the dog.
    if (detoured) FaceFlat(next + Flat(next - here) * 4.0f);
    transform().SetPosition(next);
    return detoured;
}

// Spends the step across as many corners as it reaches: with a step of 0.5 and a corner 0.3 away,
// the corner is removed and the other 0.2 goes towards the next one. The height stays that of the
// start; StepTowards finds the ground afterwards.
Vector3 DogController::FollowDetour(Vector3 from, float step) {
    Vector3 at = Flat(from);
    float left = step;
    while (!detour_.empty() && left > 0.0f) {
        const Vector3 corner = Flat(detour_.front());
        const float distance = Vector3::Distance(at, corner);
        // A corner at distance zero is taken here, so the division below never has a zero under
        // it.
        if (distance <= left) {
            at = corner;
            left -= distance;
            detour_.erase(detour_.begin());
        } else {
            at = at + (corner - at) * (left / distance);
            left = 0.0f;
        }
    }
    return {at.x, from.y, at.z};
}

// The ray starts 1 above the point and reaches 3 below it, so it finds ground a little higher as
// well as lower. Without a hit the given height is kept.
float DogController::GroundHeight(Vector3 at, float fallback) const {
    engine::RaycastHit hit;
    const Vector3 origin{at.x, at.y + kGroundProbeAbove, at.z};
    if (engine::Physics::Raycast(origin, Vector3::Down(), hit,
                                 kGroundProbeAbove + kGroundProbeDepth, groundLayers,
                                 engine::QueryTriggerInteraction::Ignore))
        return hit.point.y;
    return fallback;
}

bool DogController::ObstacleAt(Vector3 point) const {
    // The sphere is lifted so that the ground under the dog isn't taken for an obstacle.
    const Vector3 centre{point.x, point.y + kObstacleHeight, point.z};
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             centre, kBodyRadius, obstacleLayers, engine::QueryTriggerInteraction::Ignore)) {
        // Only the town's fixed things: anything with a body of its own moves.
        if (!collider->attachedRigidbody()) return true;
    }
    return false;
}

void DogController::FaceFlat(Vector3 point) {
    const Vector3 way = Flat(point - transform().position());
    // Too short a way has no usable direction, so the dog keeps its facing.
    if (way.sqrMagnitude() > 1e-6f) transform().SetRotation(Quaternion::LookRotation(way));
}

// --- fetching ---

void DogController::ThrowBall() {
    trowBall();
    ShowDogButton(false);
}

void DogController::trowBall() {
    // Refuses a second throw while one is running, which would set two routines moving the same
    // dog.
    if (isFetchingBall || !gameObject().activeInHierarchy()) return;
    if (AllDogs && audioSource) {
        if (auto voice = Dogs::At(AllDogs->All_AnimalsVoices, CurrentAnimal))
            audioSource->PlayOneShot(voice);
    }
    StartCoroutine(FetchBall());
}

// Null when there is no table, no ball for this dog or the ball has been destroyed; callers ask
// again after each wait instead of keeping the pointer.
Transform* DogController::Ball() const {
    Transform* ball = AllDogs ? Dogs::At(AllDogs->All_FatchThings, CurrentAnimal) : nullptr;
    return Alive(ball) ? ball : nullptr;
}

engine::Routine DogController::FetchBall() {
    SetFetching(true);
    SetSpeed(2.0f);
    // Starting at infinity makes the first distance count as progress.
    float nearest = std::numeric_limits<float>::infinity();
    float sinceCloser = 0.0f;
    bool reached = false;
    for (Transform* ball = Ball(); ball; ball = Ball()) {
        const float distance = Vector3::Distance(transform().position(), ball->position());
        if (distance <= kReachDistance) {
            reached = true;
            break;
        }
        // Only a gain of more than 0.05 over the best distance resets the clock. With a best of
        // 5.0, 4.97 doesn't count but 4.94 does, so trembling on the spot still runs into the time
        // limit.
        if (distance < nearest - kProgressEpsilon) {
            nearest = distance;
            sinceCloser = 0.0f;
        } else if ((sinceCloser += engine::Time::deltaTime()) > kGiveUpSeconds) {
            break;
        }
        const Vector3 at = ball->position();
        if (!StepTowards(at, runSpeed * engine::Time::deltaTime())) FaceFlat(at);
        co_await engine::WaitForNextFrame{};
    }
    if (reached) co_await engine::WaitForSeconds{kPickUpSeconds};
    // The way back is walked with or without the ball, and ends early if the player is gone.
    while (player && Alive(player) &&
           Vector3::Distance(transform().position(), RightSide()) > kReachDistance) {
        if (!StepTowards(RightSide(), runSpeed * engine::Time::deltaTime()))
            FaceFlat(player->position());
        // The ball in the world is exchanged for the one in the mouth only if it was reached;
        // after giving up the dog returns with nothing.
        if (reached) {
            if (Transform* ball = Ball()) ball->gameObject().SetActive(false);
            ShowMouthBall(true);
        }
        co_await engine::WaitForNextFrame{};
    }
    EndFetch();
}

void DogController::EndFetch() {
    // Speed goes to 0 along with the end of "Fetch", since the Sit state leaves for Walk or Run
    // while the speed is above 0.5.
    SetSpeed(0.0f);
    SetFetching(false);
    if (Transform* ball = Ball()) world().Destroy(ball->gameObject());
    ShowDogButton(true);
    ShowMouthBall(false);
}

// The flag that stops the following and the animator's state are set together so that they can't
// disagree.
void DogController::SetFetching(bool fetching) {
    isFetchingBall = fetching;
    if (Main_Animator) Main_Animator->SetBool("Fetch", fetching);
}

void DogController::SetSpeed(float speed) {
    if (Main_Animator) Main_Animator->SetFloat("Speed", speed);
}

void DogController::ShowMouthBall(bool shown) {
    if (AllDogs) SetActiveIfAny(Dogs::At(AllDogs->All_Mouthpoints, CurrentAnimal), shown);
}

void DogController::ShowDogButton(bool shown) {
    SetActiveIfAny(DogButton, shown);
}

void DogController::CheckForJump() {
    if (Main_Animator) Main_Animator->SetTrigger("Jump");
}

// --- swapping ---

void DogController::SetAnimal() {
    RunAsync(SetAnimalRoutine());
}

// Swaps the dog behind an advert break. CurrentAnimal must already hold the new index, as nothing
// in this routine sets it.
engine::Routine DogController::SetAnimalRoutine() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (ui) ui->HideGamePlay();
    co_await AdvertConventions::AdvertBreak(ui ? ui->AdBrakepanel : nullptr);
    // Looked up again because the manager may have been replaced or removed during the break.
    if ((ui = ZVK_UiManager::instance)) ui->ShowGamePlay();
    if (ZVK_GameControl::manager) SetActiveIfAny(ZVK_GameControl::manager->AnimalChange, false);
    // Each look-alike keeps its own slot in the clone table, so activation later hides the
    // look-alike of the dog that follows, not the one given up.
    SetActiveIfAny(PrevousPlayer, true);
    SetActiveIfAny(ClonePlayer, false);
    PrevousPlayer = ClonePlayer;
    ChangePlayer();
    co_await engine::Delay{1000};
    AdvertConventions::ReloadInterstitial();
}
