#include "game/gameplay/HudPlayerButtons.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/player/DogController.h"

HT_REFLECT(HudPlayerButtons, engine::Component) {
    type.Method("ChangePlayer", &HudPlayerButtons::ChangePlayer);
    type.Method("ChangeDog", &HudPlayerButtons::ChangeDog);
    type.Method("OpenMap", &HudPlayerButtons::OpenMap);
}

void HudPlayerButtons::ChangePlayer() {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) level->ChangePlayer();
}

void HudPlayerButtons::ChangeDog() {
    if (DogController* dog = DogController::Current()) dog->SetAnimal();
}

void HudPlayerButtons::OpenMap() {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->OpenBigMap();
}
