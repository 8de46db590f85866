#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Image;
class LineRenderer;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class MissionBanner;

// A mission start zone: a portal, a floating banner, a line and an icon, tinted with one of
// its banner's colours. The banner faces the way the player faces and sinks and shrinks as
// the player comes near. Inside the zone the game runs at a tenth of its speed while the
// mission is offered. The offer itself is always the current mission.
class MissionTrigger : public engine::Component {
  public:
    static constexpr float kStartHeight = 7.0f;
    static constexpr float kFarHeight = 3.9374f;
    static constexpr float kNearHeight = 0.15f;
    static constexpr float kFarScale = 0.6f;
    static constexpr float kNearScale = 0.2f;
    static constexpr float kLowestHeight = 1.0f;  // the banner stops sinking here
    static constexpr float kScaleEasing = 10.0f;
    static constexpr float kOfferTimeScale = 0.1f;

    int Mission = 0;  // not 0: the zone keeps the look the scene gives it
    engine::GameObject* portal = nullptr;
    float POrtalActiveRange = 0.0f;
    engine::Transform* Player = nullptr;
    engine::RectTransform* CanvasTransform = nullptr;  // the banner
    float currentHeight = kStartHeight;
    float CurrentScale = 0.0f;
    float targetHeight = kStartHeight;
    float targetScale = 0.0f;
    engine::Text* BannerNameText = nullptr;
    engine::Image* BannerImage = nullptr;
    MissionBanner* MegaRampData = nullptr;
    engine::Image* startPointImage = nullptr;
    engine::LineRenderer* LineRender_ = nullptr;
    engine::Image* BannerBgImage = nullptr;
    engine::ParticleSystem* roundportal = nullptr;
    int randomIndex = 0;
    float distanceToPlayer = 0.0f;
    float mappedDistance = 0.0f;
    float canvasHeight = 0.0f;
    float CanvasScale = 0.0f;
    engine::Vector3 newPosition;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void ActivePortalAgain();

  private:
    void Dress();
    void FacePlayersWay();
    void AnimateBanner();
};
