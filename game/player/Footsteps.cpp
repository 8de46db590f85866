/*
 * Turns the walking character's speed into a rhythm of alternating foot sounds. Update takes the
 * first enabled controller it finds, asks StepRate for a cadence and adds that much to phase_ each
 * frame. When the phase reaches one, Step plays a clip at a volume set by how close the speed is
 * to sprinting.
 */
#include "game/player/Footsteps.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"
#include "packages/character/ThirdPersonController.h"

using engine::Mathf;

HT_REFLECT(Footsteps, engine::Component) {
    using M = Footsteps;
    type.Field("source", &M::source);
    type.Field("left", &M::left);
    type.Field("right", &M::right);
    type.Field("walkStepsPerSecond", &M::walkStepsPerSecond);
    type.Field("runStepsPerSecond", &M::runStepsPerSecond);
    type.Field("walkVolume", &M::walkVolume);
    type.Field("runVolume", &M::runVolume);
    type.Field("minSpeed", &M::minSpeed);
    type.Field("stepsTaken", &M::stepsTaken);
}

namespace {

// A character that starts walking puts its first foot down a moment later, not at once.
constexpr float kFirstStepPhase = 0.6f;

}  // namespace

float Footsteps::StepRate(float speed, float walkSpeed, float runSpeed) const {
    if (speed < minSpeed) return 0.0f;
    // Below walking speed the rate shrinks in proportion, but not under half: with walkSpeed 4,
    // speed 1 gives 0.25, raised to 0.5, so 0.9 steps a second at the default 1.8. The runSpeed
    // test keeps the division below from a zero or negative divisor.
    if (speed <= walkSpeed || runSpeed <= walkSpeed)
        return walkStepsPerSecond * std::max(speed / std::max(walkSpeed, 1e-3f), 0.5f);
    const float share = Mathf::Clamp01((speed - walkSpeed) / (runSpeed - walkSpeed));
    return Mathf::Lerp(walkStepsPerSecond, runStepsPerSecond, share);
}

ThirdPersonController* Footsteps::Walker() const {
    for (ThirdPersonController* walker : walkers_.Get(world()))
        if (walker->isActiveAndEnabled()) return walker;
    return nullptr;
}

void Footsteps::Update() {
    const ThirdPersonController* walker = Walker();
    const float speed = walker ? walker->speed() : 0.0f;
    if (!walker || !walker->Grounded() || speed < minSpeed || walker->MoveSpeed <= 0.0f) {
        // Starting from 0.6 leaves 0.4 of a step to go, about 0.22 s at 1.8 steps a second.
        phase_ = kFirstStepPhase;
        return;
    }
    const float rate = StepRate(speed, walker->MoveSpeed, walker->SprintSpeed);
    phase_ += rate * engine::Time::deltaTime();
    if (phase_ < 1.0f) return;
    // Keeps only the fraction, so a long frame that reaches 2.3 plays one step and goes on from
    // 0.3.
    phase_ -= std::floor(phase_);
    const float run = walker->SprintSpeed > walker->MoveSpeed
                          ? (speed - walker->MoveSpeed) / (walker->SprintSpeed - walker->MoveSpeed)
                          : 0.0f;
    Step(Mathf::Clamp01(run));
}

void Footsteps::Step(float runShare) {
    // The count's parity picks the foot, and it advances even when there is no source or clip to
    // play.
    const Clip& clip = stepsTaken % 2 == 0 ? left : right;
    ++stepsTaken;
    if (source && clip) source->PlayOneShot(clip, Mathf::Lerp(walkVolume, runVolume, runShare));
}
