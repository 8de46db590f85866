#include "game/gameplay/HudPlayerButtons.h"

#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_LevelManager.h"

HT_REFLECT(HudPlayerButtons, engine::Component) {
    type.Method("ChangePlayer", &HudPlayerButtons::ChangePlayer);
}

void HudPlayerButtons::ChangePlayer() {
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace) level->ChangePlayer();
}
