/*
 * Shows Mission while the player's current body is near this object and hides it otherwise. Update
 * counts timeCheck down and does the work only when it runs out, so the switch can lag by up to
 * one interval.
 */
#include "game/gameplay/MissionActivator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"

HT_REFLECT(MissionActivator, engine::Component) {
    using M = MissionActivator;
    type.Field("Mission", &M::Mission);
    type.Field("timeCheck", &M::timeCheck);
    type.Field("Player", &M::Player);
    type.Field("Distance", &M::Distance);
    type.Field("DistanceToShowMission", &M::DistanceToShowMission);
}

engine::Transform* MissionActivator::CurrentPlayerBody(engine::Transform* previous) {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (!game) return previous;
    engine::GameObject* body = nullptr;
    if (game->TpsStatus == PlayerStatus::CarDriving)
        body = game->CurrentCar;
    else if (game->TpsStatus == PlayerStatus::ThirdPerson)
        body = game->TPSPlayer;
    // Keeps the last body when the status matches neither case or the new body is null or
    // destroyed.
    return body && !body->destroyed() ? &body->transform() : previous;
}

void MissionActivator::Update() {
    timeCheck -= engine::Time::deltaTime();
    if (timeCheck > 0.0f) return;
    timeCheck = kCheckInterval;
    Player = CurrentPlayerBody(Player);
    if (!Player || !Mission) return;
    Distance = (transform().position() - Player->position()).magnitude();
    // Strictly less: at exactly DistanceToShowMission the mission is hidden.
    const bool near = Distance < DistanceToShowMission;
    // SetActive is called only when the state has to change.
    if (near != Mission->activeSelf()) Mission->SetActive(near);
}
