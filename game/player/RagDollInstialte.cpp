/*
 * Swaps a walking pedestrian for a ragdoll the first time a qualifying contact arrives. Both
 * collision callbacks feed OnHit, which filters the contact through IsRunOver and then calls
 * InstiateNow; that method is also in the reflection table, where a caller by name skips the
 * filter. The spawned_ flag ties the steps together: InstiateNow sets it and OnEnable clears it
 * for the next use.
 */
#include "game/player/RagDollInstialte.h"

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "packages/traffic/Pedestrian.h"

HT_REFLECT(RagDollInstialte, engine::Component) {
    using M = RagDollInstialte;
    type.Field("RagDoll", &M::RagDoll);
    type.Field("PAnimator", &M::PAnimator);
    type.Field("HumanAi", &M::HumanAi);
    type.Field("clip", &M::clip);
    type.Method("InstiateNow", &M::InstiateNow);
    type.Method("HitAnimation", &M::HitAnimation);
    type.Method("RunAnimation", &M::RunAnimation);
}

namespace {

bool PlayerDrivesCar() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    return game && game->TpsStatus == PlayerStatus::CarDriving;
}

}  // namespace

void RagDollInstialte::OnCollisionEnter(const engine::Collision& collision) {
    OnHit(collision);
}

void RagDollInstialte::OnCollisionStay(const engine::Collision& collision) {
    OnHit(collision);
}

// Both tags count only while the game manager reports CarDriving, so a Player-tagged body that
// touches the pedestrian on foot leaves no ragdoll. Without a game manager the answer is false.
bool RagDollInstialte::IsRunOver(const engine::Collision& collision) const {
    const engine::GameObject* other = collision.gameObject;
    if (!other) return false;
    const bool byCar = other->CompareTag("Player") || other->CompareTag("TrafficCar");
    return byCar && PlayerDrivesCar() && HumanAi;
}

void RagDollInstialte::OnHit(const engine::Collision& collision) {
    // Contacts keep coming while the bodies touch; one pedestrian leaves one ragdoll.
    if (spawned_ || !IsRunOver(collision)) return;
    InstiateNow();
}

void RagDollInstialte::InstiateNow() {
    // With no template the method returns before spawned_ is set, so the pedestrian keeps walking
    // and a later call tries again.
    if (spawned_ || !RagDoll) return;
    engine::GameObject& copy = world().Instantiate(*RagDoll);
    copy.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    spawned_ = true;
    // The copy carries the hit sound: the template itself never plays.
    if (auto* source = copy.GetComponent<engine::AudioSource>(); source && clip)
        source->PlayOneShot(clip);
    // The Pedestrian may sit on a parent object, so that object is switched off, not just this
    // one.
    if (auto* walker = GetComponentInParent<Pedestrian>()) walker->gameObject().SetActive(false);
}

void RagDollInstialte::HitAnimation() {
    if (PAnimator) PAnimator->SetBool("ShootHit", true);
}

void RagDollInstialte::RunAnimation() {
    if (PAnimator) PAnimator->SetBool("Firsthit", true);
}
