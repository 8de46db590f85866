/*
 * Tags its object on activation and, on contact with the player, hands its number and parent
 * object to the level manager, the dog or both. The two flags are tested separately, so neither
 * excludes the other, and a receiver that does not exist is skipped.
 */
#include "game/vehicles/chagetag.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/player/DogController.h"

HT_REFLECT(chagetag, engine::Component) {
    type.Field("Tag", &chagetag::Tag);
    type.Field("IsuseForTps", &chagetag::IsuseForTps);
    type.Field("UseForAnimal", &chagetag::UseForAnimal);
    type.Field("playerId", &chagetag::playerId);
}

void chagetag::OnEnable() {
    // Set on each activation, replacing whatever tag the object had.
    gameObject().SetTag(Tag);
}

void chagetag::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    engine::GameObject* lookAlike = gameObject().parent();
    if (IsuseForTps) {
        if (ZVK_LevelManager* level = ZVK_LevelManager::instace) {
            level->CureentChracter = playerId;
            level->ClonePlayer = lookAlike;
        }
    }
    if (UseForAnimal) {
        if (DogController* dog = DogController::Current()) {
            dog->CurrentAnimal = playerId;
            dog->ClonePlayer = lookAlike;
        }
    }
}
