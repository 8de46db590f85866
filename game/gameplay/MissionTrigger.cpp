/*
 * Dresses a zone once at the start and then, frame by frame, turns and animates its banner from
 * the distance to the body the player moves. Update refreshes Player, then the facing, then
 * distanceToPlayer; AnimateBanner reads that stored distance, so it must come last. The trigger
 * callbacks work apart from this: entering hides the portal and slows the game's time, leaving
 * undoes both.
 */
#include "game/gameplay/MissionTrigger.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/Checkpoint.h"
#include "game/gameplay/MissionActivator.h"
#include "game/gameplay/MissionBanner.h"

HT_REFLECT(MissionTrigger, engine::Component) {
    using M = MissionTrigger;
    type.Field("Mission", &M::Mission);
    type.Field("portal", &M::portal);
    type.Field("POrtalActiveRange", &M::POrtalActiveRange);
    type.Field("Player", &M::Player);
    type.Field("CanvasTransform", &M::CanvasTransform);
    type.Field("currentHeight", &M::currentHeight);
    type.Field("CurrentScale", &M::CurrentScale);
    type.Field("targetHeight", &M::targetHeight);
    type.Field("targetScale", &M::targetScale);
    type.Field("BannerNameText", &M::BannerNameText);
    type.Field("BannerImage", &M::BannerImage);
    type.Field("MegaRampData", &M::MegaRampData);
    type.Field("startPointImage", &M::startPointImage);
    type.Field("LineRender_", &M::LineRender_);
    type.Field("BannerBgImage", &M::BannerBgImage);
    type.Field("roundportal", &M::roundportal);
    type.Field("randomIndex", &M::randomIndex);
    type.Method("ActivePortalAgain", &M::ActivePortalAgain);
}

namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * engine::Mathf::Clamp01(t);
}

}  // namespace

void MissionTrigger::Start() {
    // Both heights are registered fields, so this replaces what the scene gave them, even for a
    // zone that keeps its own look and returns below.
    currentHeight = kStartHeight;
    targetHeight = kStartHeight;
    if (Mission != 0) return;
    Dress();
}

void MissionTrigger::Dress() {
    // Past this test the list holds at least one colour, which the indexing below relies on.
    if (!MegaRampData || MegaRampData->triggerColor.empty()) {
        engine::Log::Warning(gameObject().Path() +
                             ": MissionTrigger.MegaRampData has no triggerColor; the zone keeps "
                             "its look");
        return;
    }
    const auto& colours = MegaRampData->triggerColor;
    // One colour needs no draw, which leaves the world's random sequence to the traffic.
    const int count = static_cast<int>(colours.size());
    randomIndex = count == 1 ? 0 : world().random().Range(0, count);
    const engine::Color tint = colours[randomIndex];
    // Each part of the zone is optional and tinted only when the scene sets it.
    if (BannerImage) BannerImage->sprite = MegaRampData->icone;
    if (BannerBgImage) BannerBgImage->color = tint;
    if (BannerNameText) BannerNameText->text = MegaRampData->BannerName;
    if (LineRender_) {
        LineRender_->startColor = tint;
        LineRender_->endColor = tint;
    }
    if (startPointImage) startPointImage->color = tint;
    if (roundportal) roundportal->startColor = tint;
}

void MissionTrigger::Update() {
    Player = MissionActivator::CurrentPlayerBody(Player);
    if (!Player || !CanvasTransform) return;
    // Done before the range test, so a banner out of range still turns with the player; only its
    // height and scale stay as they were.
    FacePlayersWay();
    distanceToPlayer = (transform().position() - Player->position()).magnitude();
    if (distanceToPlayer > POrtalActiveRange) return;
    AnimateBanner();
}

// Aims at a point ahead of the banner along the player's forward direction, not at the player. A
// banner at (5, 2, 0) with forward (0, 0, 1) looks at (5, 2, 1).
void MissionTrigger::FacePlayersWay() {
    engine::Transform& banner = CanvasTransform->gameObject().transform();
    banner.LookAt(banner.position() + Player->forward());
}

// Turns nearness into u, from 0 at the edge of the range to 1 at the zone. With a range of 20 and
// a distance of 5, mappedDistance is 15 and u is 0.75, giving a height of about 1.10 and a target
// scale of 0.3.
void MissionTrigger::AnimateBanner() {
    mappedDistance =
        engine::Mathf::Clamp(POrtalActiveRange - distanceToPlayer, 0.0f, POrtalActiveRange);
    // With a range of 0 only a distance of 0 gets here; it counts as nearest instead of dividing
    // by zero.
    const float u = POrtalActiveRange > 0.0f ? mappedDistance / POrtalActiveRange : 1.0f;
    canvasHeight = Lerp(kFarHeight, kNearHeight, u);
    CanvasScale = Lerp(kFarScale, kNearScale, u);
    targetHeight = canvasHeight;
    targetScale = CanvasScale;
    // Lerp clamps its factor to 1, so the height reaches its target at once. The scale below does
    // ease: a deltaTime of 1/60 closes a sixth of the gap.
    currentHeight = Lerp(currentHeight, targetHeight, 10.0f);
    CurrentScale = Lerp(CurrentScale, targetScale, engine::Time::deltaTime() * kScaleEasing);

    const engine::Vector2 anchored = CanvasTransform->anchoredPosition;
    newPosition = {anchored.x, anchored.y, 0.0f};
    // At or below this height y keeps its previous value. In a range of 20, a distance of 2 gives
    // about 0.53, so the banner stays at its last height above 1.
    if (currentHeight > kLowestHeight) newPosition.y = currentHeight;
    CanvasTransform->anchoredPosition = {newPosition.x, newPosition.y};
    // The banner stands in the world: its place above the zone follows its rectangle.
    engine::Transform& banner = CanvasTransform->gameObject().transform();
    banner.SetLocalPosition(newPosition);
    banner.SetLocalScale({CurrentScale, CurrentScale, CurrentScale});
}

void MissionTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!Checkpoint::IsPlayer(other)) return;
    if (portal) portal->SetActive(false);
    // The time scale is shared by the whole game, so OnTriggerExit has to set it back to 1.
    engine::Time::SetTimeScale(kOfferTimeScale);
}

void MissionTrigger::OnTriggerExit(engine::Collider& other) {
    if (!Checkpoint::IsPlayer(other)) return;
    engine::Time::SetTimeScale(1.0f);
    ActivePortalAgain();
}

void MissionTrigger::ActivePortalAgain() {
    if (portal) portal->SetActive(true);
}
