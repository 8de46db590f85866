#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

// A dark quad kept on the ground under its owner (a car or the walking character), leaning
// with the ground, turning with the owner and fading as the owner rises.
class ZVK_CarShadow : public engine::Component {
  public:
    static constexpr float kRayHeight = 1.0f;  // the ray starts this far above the owner
    static constexpr float kRayLength = 20.0f;
    static constexpr float kNormalStep = 1.0f / 6.0f;  // share of the way to the normal per frame
    static constexpr float kNormalThreshold = 0.001f;
    static constexpr float kGroundAlpha = 0.9f;
    static constexpr float kFarAlpha = 0.3f;

    engine::Transform* thisTransform = nullptr;
    float distance = 10.0f;
    engine::Material* material = nullptr;
    engine::Transform* ombrePlane = nullptr;
    int layerMask = 0xE200;  // layers 9, 13, 14 and 15
    engine::Vector3 newPosition;
    engine::Color newColor;
    engine::RaycastHit hit;
    engine::Vector3 newSize{2.0f, 2.0f, 2.0f};
    float setpos = 0.07f;
    bool IsForTps = false;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Opacity for a ground hit `hitDistance` below the ray start.
    static float AlphaAt(float hitDistance);

  private:
    void CastToGround();
    void PlaceOnGround();
    void LeanTowardGround();
    void TurnWithOwner();
    void FadeWithHeight();
};
