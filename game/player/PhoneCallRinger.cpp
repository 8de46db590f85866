/*
 * Keeps a chain of delayed Ring calls going in free mode. Start schedules the first one; after
 * that Ring schedules its own successor, a long wait after a call that went through or a short one
 * when PlayerBusy reports something on screen or in progress.
 */
#include "game/player/PhoneCallRinger.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/PlayerPhone.h"

HT_REFLECT(PhoneCallRinger, engine::Component) {
    using M = PhoneCallRinger;
    type.Field("firstCallSeconds", &M::firstCallSeconds);
    type.Field("callAgainSeconds", &M::callAgainSeconds);
    type.Field("retrySeconds", &M::retrySeconds);
    type.Method("Ring", &M::Ring);
}

namespace {

bool Shown(const engine::GameObject* object) {
    // A screen that is switched on under a hidden parent does not count as shown.
    return object && object->activeInHierarchy();
}

PlayerPhone* WalkersPhone() {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    engine::GameObject* walker = game ? game->TPSPlayer : nullptr;
    return walker ? walker->GetComponent<PlayerPhone>() : nullptr;
}

}  // namespace

void PhoneCallRinger::Start() {
    if (PrefsManager::IsFreeMode()) Invoke("Ring", firstCallSeconds);
}

bool PhoneCallRinger::PlayerBusy() const {
    if (const ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance)
        if (missions->missionon) return true;
    if (const ZVK_UiManager* ui = ZVK_UiManager::instance) {
        // CallPanel is in the list so that a call still waiting for an answer is not rung over.
        for (const engine::GameObject* screen :
             {ui->CallPanel, ui->MissIonPanel, ui->LoadingMission, ui->Pause, ui->Complete,
              ui->Fail, ui->CutScene, ui->CarPanel})
            if (Shown(screen)) return true;
    }
    if (const ZVK_GameManager* game = ZVK_GameManager::Instance)
        if (Shown(game->BigMap) || Shown(game->CarPanelBase)) return true;
    const PlayerPhone* phone = WalkersPhone();
    return phone && phone->IsOpen();
}

void PhoneCallRinger::Ring() {
    PlayerPhone* phone = WalkersPhone();
    if (!phone) return;
    if (PlayerBusy()) {
        // With the defaults, a first call due at 200 s during a mission is tried again at 210, 220
        // and so on until the player is free.
        Invoke("Ring", retrySeconds);
        return;
    }
    phone->CallMission();
    // Counted from the moment of ringing, not from the end of the call.
    Invoke("Ring", callAgainSeconds);
}
