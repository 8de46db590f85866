/*
 * Looks up the object a button acts on at the moment of the press and skips it when it is absent,
 * so the component keeps no state of its own. OpenPhone and the call buttons share WalkersPhone,
 * and both call buttons run EndCall before they pass the player's choice to the UI manager.
 */
#include "game/gameplay/HudPlayerButtons.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/DogController.h"
#include "game/player/PlayerPhone.h"
#include "packages/character/ThirdPersonInput.h"

HT_REFLECT(HudPlayerButtons, engine::Component) {
    type.Method("ChangePlayer", &HudPlayerButtons::ChangePlayer);
    type.Method("ChangeDog", &HudPlayerButtons::ChangeDog);
    type.Method("OpenMap", &HudPlayerButtons::OpenMap);
    type.Method("OpenPhone", &HudPlayerButtons::OpenPhone);
    type.Method("AnswerCall", &HudPlayerButtons::AnswerCall);
    type.Method("DeclineCall", &HudPlayerButtons::DeclineCall);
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

// Null without a game manager, a walking character or a phone on it, so callers need a single
// check. TpsStatus plays no part, so the phone is found while driving too.
PlayerPhone* HudPlayerButtons::WalkersPhone() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    engine::GameObject* walker = game ? game->TPSPlayer : nullptr;
    return walker ? walker->GetComponent<PlayerPhone>() : nullptr;
}

void HudPlayerButtons::OpenPhone() {
    PlayerPhone* phone = WalkersPhone();
    if (!phone) return;
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    auto* input = phone->gameObject().GetComponent<ThirdPersonInput>();
    // `game` needs no check, since a phone was found through it. A character without
    // ThirdPersonInput opens the phone directly, even on foot.
    if (game->TpsStatus == PlayerStatus::ThirdPerson && input)
        input->SitOnBikeInput(true);  // the character's phone takes it from here
    else
        phone->SitOnBike();
}

void HudPlayerButtons::EndCall() {
    // The two steps are independent: the panel closes even when no phone is found.
    if (PlayerPhone* phone = WalkersPhone()) phone->PutDown();
    if (ZVK_UiManager* ui = ZVK_UiManager::instance)
        if (ui->CallPanel) ui->CallPanel->SetActive(false);
}

void HudPlayerButtons::AnswerCall() {
    EndCall();
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->AcceptCall();
}

void HudPlayerButtons::DeclineCall() {
    EndCall();
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) {
        ui->Rejectcall();
        ui->ShowGamePlay();
    }
}
