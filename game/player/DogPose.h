#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
class DogController;

// Poses the current dog model from what its animator plays: the legs swing in a walk or a
// gallop, the tail wags, the head bobs, and sitting folds the hind legs under a raised body.
// The model's parts are its children Torso, Head, LegFL, LegFR, LegBL, LegBR and Tail, each a
// pivot (shoulder, hip, neck, tail root) with its mesh below. A new state blends in over
// kBlendSeconds, since the animator switches states at once.
class DogPose : public engine::Component {
  public:
    DogController* dog = nullptr;
    engine::Animator* animator = nullptr;

    static constexpr float kBlendSeconds = 0.2f;
    static constexpr float kWalkSwing = 25.0f;  // degrees each way
    static constexpr float kRunSwing = 45.0f;
    static constexpr float kSitPitch = 30.0f;  // the body raised at the front

    // Angles in degrees; the legs' about their shoulder or hip (positive swings the foot back).
    struct Pose {
        std::array<float, 4> legs{};  // FL, FR, BL, BR
        float headPitch = 0.0f;
        float headYaw = 0.0f;
        float headRoll = 0.0f;
        float tailYaw = 0.0f;
        float tailPitch = 0.0f;
        float bodyPitch = 0.0f;  // negative raises the front, about the hips
        float bodyLift = 0.0f;   // metres
        float hipDrop = 0.0f;    // share of the hip height the hindquarters sink (sitting)
    };

    void LateUpdate() override;

    // The pose of a state at a normalised time (whole loops count), with the bored blend value
    // and game time for what moves on its own (tail, looking round).
    static Pose PoseFor(const std::string& state, float normalizedTime, float bored, float time);
    static Pose Blend(const Pose& from, const Pose& to, float t);
    const Pose& current() const { return current_; }

  private:
    void Bind(engine::GameObject* model);
    void Apply(const Pose& pose);

    engine::GameObject* model_ = nullptr;
    std::array<engine::Transform*, 4> legs_{};
    engine::Transform* head_ = nullptr;
    engine::Transform* tail_ = nullptr;
    engine::Vector3 hip_;  // the hind legs' pivot in the model's space
    std::string state_;
    Pose from_;
    Pose current_;
    float sinceChange_ = 0.0f;
};
