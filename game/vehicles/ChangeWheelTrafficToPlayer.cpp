/*
 * Switches between two sets of objects, traffic and player, by activating one and deactivating the
 * other. Both public methods go through ShowPlayerCar, so the sets flip together and repeating a
 * call gives the same state.
 */
#include "game/vehicles/ChangeWheelTrafficToPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(ChangeWheelTrafficToPlayer, engine::Component) {
    type.Field("TrafficCarCollider", &ChangeWheelTrafficToPlayer::TrafficCarCollider);
    type.Field("PlayerCarCollider", &ChangeWheelTrafficToPlayer::PlayerCarCollider);
    type.Field("PlayerCarWheel", &ChangeWheelTrafficToPlayer::PlayerCarWheel);
    type.Field("TrafficCarBody", &ChangeWheelTrafficToPlayer::TrafficCarBody);
    type.Field("PlayerCarBody", &ChangeWheelTrafficToPlayer::PlayerCarBody);
    type.Method("ChangeToPlayer", &ChangeWheelTrafficToPlayer::ChangeToPlayer);
    type.Method("ChangeToAI", &ChangeWheelTrafficToPlayer::ChangeToAI);
}

namespace {

void SetActiveIfPresent(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

void ChangeWheelTrafficToPlayer::ChangeToPlayer() {
    ShowPlayerCar(true);
}

void ChangeWheelTrafficToPlayer::ChangeToAI() {
    ShowPlayerCar(false);
}

void ChangeWheelTrafficToPlayer::ShowPlayerCar(bool player) {
    // On the change to the player, the traffic collider goes off before the player's comes on, so
    // the two are not active together.
    SetActiveIfPresent(TrafficCarCollider, !player);
    SetActiveIfPresent(TrafficCarBody, !player);
    SetActiveIfPresent(PlayerCarBody, player);
    SetActiveIfPresent(PlayerCarCollider, player);
    SetActiveIfPresent(PlayerCarWheel, player);
    // The hook may be unset and the object it returns may be null, so each is checked.
    if (allMissionTriggers) SetActiveIfPresent(allMissionTriggers(), player);
}
