#include "game/gameplay/HudVehicleButtons.h"

#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"

HT_REFLECT(HudVehicleButtons, engine::Component) {
    type.Method("GetIn", &HudVehicleButtons::GetIn);
    type.Method("GetOut", &HudVehicleButtons::GetOut);
}

void HudVehicleButtons::GetIn() {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->GetInVehicle();
}

void HudVehicleButtons::GetOut() {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->GetOutVehicle();
}
