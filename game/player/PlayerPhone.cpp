/*
 * Opens the phone, puts it away and stages the incoming mission call, both on foot and in a car.
 * Update turns the input flag into SitOnBike, and OffMobile reverses its pose, models, drag and
 * walking speed. CallMission first clears whatever is in the way, then shows the call panel and
 * slows time. Each method asks Driving again, so opening and closing act on the player's mode at
 * that moment.
 */
#include "game/player/PlayerPhone.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/services/ZVK_AdsCall.h"
#include "packages/analytics/ProgressAnalytics.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"

HT_REFLECT(PlayerPhone, engine::Component) {
    using M = PlayerPhone;
    type.Field("mobile", &M::mobile);
    type.Field("uimobile", &M::uimobile);
    type.Method("SitOnBike", &M::SitOnBike);
    type.Method("OffMobile", &M::OffMobile);
    type.Method("CallMission", &M::CallMission);
    type.Method("PutDown", &M::PutDown);
}

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Shown(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

void ReportAdEvent(const char* placement) {
    ProgressAnalytics::NewAdEvent(AdAction::RewardReceived, AdType::Interstitial, "Admob",
                                  placement);
}

}  // namespace

void PlayerPhone::Start() {
    input_ = gameObject().GetComponent<ThirdPersonInput>();
}

void PlayerPhone::Update() {
    // The flag is cleared before opening so that one press opens the phone once; left set, it
    // would open again every frame.
    if (!input_ || !input_->sitOnBike) return;
    input_->sitOnBike = false;
    SitOnBike();
}

bool PlayerPhone::IsOpen() const {
    return Shown(uimobile);
}

bool PlayerPhone::Driving() const {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    // Any status other than ThirdPerson counts as driving, and a scene without a game manager
    // counts as on foot.
    return game && game->TpsStatus != PlayerStatus::ThirdPerson;
}

void PlayerPhone::SitOnBike() {
    if (Driving()) {
        SetShown(uimobile, true);
        SetCarDrag(kOpenDrag, kOpenAngularDrag);  // the car coasts to a stop
    } else {
        SetSitPose(true);
        SetShown(mobile, true);
        SetShown(uimobile, true);
    }
    // Zero also silences Footsteps, which treats a MoveSpeed of zero or less as standing.
    SetWalkingSpeed(0.0f);
    WrapCurrentMission();
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->HideGamePlay();
    HideBigBanner();
    ReportAdEvent("Mobile_Open");
}

void PlayerPhone::OffMobile() {
    // Undoes the slow motion of a call, and sets normal speed even if no call was running.
    engine::Time::SetTimeScale(1.0f);
    if (Driving()) {
        SetShown(uimobile, false);
        SetCarDrag(0.0f, 0.0f);
    } else {
        SetSitPose(false);
        SetShown(mobile, false);
        SetShown(uimobile, false);
    }
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->ShowGamePlay();
    // A fixed 4 replaces the zero set on opening; the speed from before is not remembered.
    SetWalkingSpeed(kAfterPhoneWalkingSpeed);
    HideBigBanner();
}

void PlayerPhone::CallMission() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (ui && Shown(ui->Pause)) ui->Resume();
    if (game && Shown(game->CarPanelBase)) game->OffPanel();
    // Must come before the steps below: OffMobile ends the sitting pose, hides the model and sets
    // the time scale to 1, which would undo the call's own set-up if it ran later.
    if (IsOpen()) OffMobile();
    if (!Driving()) {
        SetSitPose(true);  // the character answers the phone
        SetShown(mobile, true);
    }
    if (ui) SetShown(ui->CallPanel, true);
    WrapCurrentMission();
    engine::Time::SetTimeScale(kCallTimeScale);
    if (ui) ui->HideGamePlay();
    if (ui && game && Shown(ui->CallPanel)) game->OffPanel();
}

// In a car the brakes come off too: the map, opened from the phone, hides its screens
// without closing it.
void PlayerPhone::PutDown() {
    // Unlike OffMobile, this leaves the phone's screens, the time scale and the walking speed as
    // they are.
    SetSitPose(false);
    SetShown(mobile, false);
    if (Driving()) SetCarDrag(0.0f, 0.0f);
}

void PlayerPhone::SetSitPose(bool sitting) {
    if (auto* animator = gameObject().GetComponentInChildren<engine::Animator>(true))
        animator->SetBool("SitBike", sitting);
}

void PlayerPhone::SetCarDrag(float drag, float angularDrag) {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    engine::GameObject* car = game ? game->CurrentCar : nullptr;
    auto* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
    // With no game manager, no current car or no rigid body on it, there is nothing to brake.
    if (!body) return;
    body->drag = drag;
    body->angularDrag = angularDrag;
}

void PlayerPhone::SetWalkingSpeed(float speed) {
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    // The game manager's walker is preferred because the character can be swapped; this phone's
    // own object is the fallback.
    engine::GameObject* walker = game && game->TPSPlayer ? game->TPSPlayer : &gameObject();
    if (auto* controller = walker->GetComponentInChildren<ThirdPersonController>(true))
        controller->MoveSpeed = speed;
}

// A number left past the last mission starts the series again.
void PlayerPhone::WrapCurrentMission() {
    const ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance;
    // Mission numbers start at 0, so with 10 missions 9 is the last valid one and 10 goes back to
    // 0.
    if (missions && PrefsManager::GetCurrentMission() >= missions->TotalMisson)
        PrefsManager::SetCurrentMission(0);
}

void PlayerPhone::HideBigBanner() {
    if (auto* ads = ZVK_Mediation::ZVK_AdsCall::Find()) ads->hideBigBanner();
}
