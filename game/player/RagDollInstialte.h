#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class AudioClip;
class GameObject;
}  // namespace engine

// On a traffic pedestrian: when the player's car (or a traffic car while the player drives)
// hits it, a ragdoll copy falls where it stood and the walking pedestrian goes away.
class RagDollInstialte : public engine::Component {
  public:
    engine::GameObject* RagDoll = nullptr;  // template, with an audio source for the hit
    engine::Animator* PAnimator = nullptr;
    bool HumanAi = false;
    std::shared_ptr<const engine::AudioClip> clip;

    // A walker taken back by the traffic pool comes out again as a new pedestrian.
    void OnEnable() override { spawned_ = false; }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

    void InstiateNow();
    void HitAnimation();
    void RunAnimation();

    // Whether this pedestrian has already left its ragdoll.
    bool ragDollSpawned() const { return spawned_; }

  private:
    bool IsRunOver(const engine::Collision& collision) const;
    void OnHit(const engine::Collision& collision);

    bool spawned_ = false;
};
