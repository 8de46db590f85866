/*
 * Finds the input component under the level manager's current character and turns off its
 * automatic scheme switching whenever this component is enabled. Setplayer repeats only the
 * lookup.
 */
#include "game/player/MobileDisableAutoSwitchControls.h"

#include "engine/core/GameObject.h"
#include "engine/input/PlayerInput.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_LevelManager.h"

HT_REFLECT(MobileDisableAutoSwitchControls, engine::Component) {
    type.Field("playerInput", &MobileDisableAutoSwitchControls::playerInput);
    type.Method("Setplayer", &MobileDisableAutoSwitchControls::Setplayer);
}

void MobileDisableAutoSwitchControls::OnEnable() {
    BindToCurrentPlayer();
    if (playerInput) playerInput->DisableAutoSwitchControlSchemes();
}

void MobileDisableAutoSwitchControls::Setplayer() {
    BindToCurrentPlayer();
}

void MobileDisableAutoSwitchControls::BindToCurrentPlayer() {
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level || !level->TpsPlayer) return;
    // When the character has no input component, the earlier reference stays, so OnEnable can
    // still use one that was assigned beforehand.
    if (auto* found = level->TpsPlayer->GetComponentInChildren<engine::PlayerInput>(true))
        playerInput = found;
}
