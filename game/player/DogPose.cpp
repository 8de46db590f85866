/*
 * Turns the animator's current state into joint angles and writes them to the dog model's parts
 * once per LateUpdate. PoseFor computes a target from its arguments alone, Blend mixes it with the
 * pose held when the state last changed, and Apply sets the result on the transforms. Bind looks
 * the parts up again whenever the controller shows another model, and parts that aren't found are
 * skipped.
 */
#include "game/player/DogPose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"
#include "game/player/BoredBehaviour.h"
#include "game/player/DogController.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

HT_REFLECT(DogPose, engine::Component) {
    type.Field("dog", &DogPose::dog);
    type.Field("animator", &DogPose::animator);
}

namespace {

constexpr float kTau = 6.2831853f;
constexpr const char* kLegNames[4] = {"LegFL", "LegFR", "LegBL", "LegBR"};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Closeness of the bored blend value to bored animation k's odd value (1 at it, 0 a step off).
float BoredWeight(float bored, int k) {
    // Animation 1 peaks at 1 and animation 2 at 3, so a value of 1.5 gives weights 0.5 and 0,
    // while 0 or 2 leaves plain idling.
    return std::clamp(1.0f - std::abs(bored - static_cast<float>(2 * k - 1)), 0.0f, 1.0f);
}

DogPose::Pose Idle(float bored, float time) {
    DogPose::Pose p;
    p.tailYaw = 15.0f * std::sin(kTau * 1.2f * time);
    p.headPitch = 3.0f * std::sin(kTau * 0.4f * time);
    const float scratch = BoredWeight(bored, 1);
    const float lookRound = BoredWeight(bored, 2);
    // Scratching: sits back a little and kicks a hind leg at the ear.
    p.bodyPitch = -12.0f * scratch;
    p.hipDrop = 0.25f * scratch;
    p.legs[0] = 12.0f * scratch;
    // At full weight the leg swings between -75 and -35 degrees, six times a second.
    p.legs[3] = scratch * (-55.0f + 20.0f * std::sin(kTau * 6.0f * time));
    p.headRoll = 25.0f * scratch;
    p.headYaw = 45.0f * lookRound * std::sin(kTau * 0.5f * time);
    p.tailYaw *= 1.0f - lookRound * 0.5f;
    return p;
}

DogPose::Pose Gait(float phase, float swing, bool gallop) {
    DogPose::Pose p;
    if (gallop) {
        // The hind legs run half a cycle behind the front ones, and the 0.4 radian lag keeps left
        // and right from landing together.
        p.legs = {swing * std::sin(phase), swing * std::sin(phase + 0.4f),
                  swing * std::sin(phase + 3.1416f), swing * std::sin(phase + 3.5416f)};
        p.bodyLift = 0.04f * std::abs(std::sin(phase));
        p.tailPitch = -25.0f;
    } else {
        // A trot: diagonal pairs move together.
        p.legs = {swing * std::sin(phase), swing * std::sin(phase + 3.1416f),
                  swing * std::sin(phase + 3.1416f), swing * std::sin(phase)};
        // The absolute value doubles the rate again, giving four small bounces per loop against
        // the gallop's two.
        p.bodyLift = 0.015f * std::abs(std::sin(phase * 2.0f));
    }
    p.headPitch = 4.0f * std::sin(phase * 2.0f);
    p.tailYaw = 25.0f * std::sin(phase);
    return p;
}

}  // namespace

DogPose::Pose DogPose::PoseFor(const std::string& state, float normalizedTime, float bored,
                               float time) {
    const float phase = kTau * normalizedTime;
    if (state == "Walk") return Gait(phase, kWalkSwing, false);
    if (state == "Run") return Gait(phase, kRunSwing, true);
    if (state == "Fetch") {
        Pose p = Gait(phase, kRunSwing, true);
        p.headPitch += 15.0f;  // nose down to the ball
        p.tailYaw = 35.0f * std::sin(phase * 2.0f);
        return p;
    }
    if (state == "Sit") {
        Pose p;
        p.bodyPitch = -kSitPitch;
        p.hipDrop = 0.55f;
        // Leg angles add to the body's: the front legs' 30 cancels its -30 and keeps them upright,
        // while the hind legs' -60 brings them to -90, flat along the ground.
        p.legs = {kSitPitch, kSitPitch, -(90.0f - kSitPitch), -(90.0f - kSitPitch)};
        p.headPitch = -10.0f;
        p.tailYaw = 30.0f * std::sin(kTau * 2.5f * time);  // pleased with itself
        return p;
    }
    if (state == "Jump") {
        Pose p;
        p.legs = {-40.0f, -40.0f, 40.0f, 40.0f};
        // Half a sine wave: 0 at take-off, 0.2 m halfway, 0 on landing. Without the clamp, a time
        // past 1 would push the body below the ground.
        p.bodyLift = 0.2f * std::sin(3.1416f * std::clamp(normalizedTime, 0.0f, 1.0f));
        p.tailPitch = -30.0f;
        return p;
    }
    // Unrecognised state names, an empty one included, also end up idling.
    return Idle(bored, time);
}

DogPose::Pose DogPose::Blend(const Pose& from, const Pose& to, float t) {
    Pose p;
    for (size_t i = 0; i < p.legs.size(); ++i) p.legs[i] = Lerp(from.legs[i], to.legs[i], t);
    p.headPitch = Lerp(from.headPitch, to.headPitch, t);
    p.headYaw = Lerp(from.headYaw, to.headYaw, t);
    p.headRoll = Lerp(from.headRoll, to.headRoll, t);
    p.tailYaw = Lerp(from.tailYaw, to.tailYaw, t);
    p.tailPitch = Lerp(from.tailPitch, to.tailPitch, t);
    p.bodyPitch = Lerp(from.bodyPitch, to.bodyPitch, t);
    p.bodyLift = Lerp(from.bodyLift, to.bodyLift, t);
    p.hipDrop = Lerp(from.hipDrop, to.hipDrop, t);
    return p;
}

void DogPose::LateUpdate() {
    if (!dog || !animator) return;
    // Comparing pointers catches the first frame and each later swap; a null model clears the
    // parts and ends the update.
    if (dog->CuurentAnimal != model_) Bind(dog->CuurentAnimal);
    if (!model_) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentStateInfo();
    if (info.name != state_) {
        state_ = info.name;
        // Starts from the pose now shown, not the old state's target, so a change in the middle of
        // a blend doesn't jump.
        from_ = current_;
        sinceChange_ = 0.0f;
    }
    sinceChange_ += engine::Time::deltaTime();
    const float bored = animator->HasParameter(BoredBehaviour::kParameter)
                            ? animator->GetFloat(BoredBehaviour::kParameter)
                            : 0.0f;
    const Pose target = PoseFor(state_, info.normalizedTime, bored, engine::Time::time());
    // The target keeps moving during the blend: 0.05 s after a change it counts for a quarter, and
    // from 0.2 s on it is used alone.
    current_ = Blend(from_, target, std::clamp(sinceChange_ / kBlendSeconds, 0.0f, 1.0f));
    Apply(current_);
}

void DogPose::Bind(engine::GameObject* model) {
    model_ = model;
    // Drops pointers into the previous model before anything can return early. The current pose is
    // kept, so a new model carries on from it.
    legs_ = {};
    head_ = tail_ = nullptr;
    hip_ = Vector3::Zero();
    if (!model) return;
    Transform& root = model->transform();
    for (size_t i = 0; i < legs_.size(); ++i) legs_[i] = root.Find(kLegNames[i]);
    head_ = root.Find("Head");
    tail_ = root.Find("Tail");
    // x stays 0 to put the pivot on the midline. Without a left hind leg the pivot is the model's
    // origin, and hipDrop has no effect.
    if (legs_[2]) hip_ = {0.0f, legs_[2]->localPosition().y, legs_[2]->localPosition().z};
}

void DogPose::Apply(const Pose& pose) {
    Transform& root = model_->transform();
    // Pitch the whole model about its hips and let the hindquarters sink, so a sitting dog rests
    // on its haunches with its front feet still on the ground.
    const Quaternion pitch = Quaternion::Euler(pose.bodyPitch, 0.0f, 0.0f);
    root.SetLocalRotation(pitch);
    const float lift = pose.bodyLift - pose.hipDrop * hip_.y;
    // Rotation turns about the origin, so adding hip minus rotated hip brings the hips back to
    // where they were; only then does the lift apply. A hip 0.4 m up with a drop of 0.55 sinks
    // 0.22 m. The root's local position is overwritten here, so placement has to come from a
    // parent.
    root.SetLocalPosition(hip_ - pitch * hip_ + Vector3{0.0f, lift, 0.0f});
    for (size_t i = 0; i < legs_.size(); ++i)
        if (legs_[i]) legs_[i]->SetLocalRotation(Quaternion::Euler(pose.legs[i], 0.0f, 0.0f));
    if (head_)
        head_->SetLocalRotation(Quaternion::Euler(pose.headPitch, pose.headYaw, pose.headRoll));
    if (tail_) tail_->SetLocalRotation(Quaternion::Euler(pose.tailPitch, pose.tailYaw, 0.0f));
}
