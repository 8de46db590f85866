/*
 * Relays touch input to a ThirdPersonInput by two routes: outside callers invoke the handlers with
 * a value, while LateUpdate polls the stick, pad and sprint button and calls the same handlers on
 * a change. Setplayer, run on each enable, picks the record they write to. A throw takes a longer
 * path through ThrowRoutine, which sets the flag only after the advert break.
 */
#include "game/player/UICanvasControllerInput.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/services/AdvertConventions.h"
#include "packages/character/ThirdPersonInput.h"
#include "packages/joystick/VirtualJoystick.h"
#include "packages/vehicle/CarControlButton.h"

using engine::Vector2;

HT_REFLECT(UICanvasControllerInput, engine::Component) {
    using M = UICanvasControllerInput;
    type.Field("input", &M::input);
    type.Field("moveStick", &M::moveStick);
    type.Field("lookPad", &M::lookPad);
    type.Field("sprintButton", &M::sprintButton);
    type.Method("VirtualJumpInput", &M::VirtualJumpInput);
    type.Method("VirtualSprintInput", &M::VirtualSprintInput);
    type.Method("VirtualSitOnbikeInput", &M::VirtualSitOnbikeInput);
    type.Method("ThrowInput", &M::ThrowInput);
    type.Method("Setplayer", &M::Setplayer);
    type.Method("LoadInter", &M::LoadInter);
}

namespace {

// The comparison is exact, with no tolerance, so even the smallest movement counts as a change.
bool Differs(Vector2 a, Vector2 b) {
    return a.x != b.x || a.y != b.y;
}

void SetPanelActive(engine::GameObject* panel, bool active) {
    if (panel) panel->SetActive(active);
}

}  // namespace

void UICanvasControllerInput::OnEnable() {
    Setplayer();
}

void UICanvasControllerInput::Setplayer() {
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    // Each failed lookup leaves input as it was, so a record set by the scene survives until a
    // character with its own is found.
    if (!level || !level->TpsPlayer) return;
    if (auto* found = level->TpsPlayer->GetComponentInChildren<ThirdPersonInput>(true))
        input = found;
}

// --- on-screen controls ---

// After the sticks have read this frame's touches; the character walks on it next frame.
void UICanvasControllerInput::LateUpdate() {
    ForwardOnScreenControls();
}

void UICanvasControllerInput::ForwardOnScreenControls() {
    if (moveStick) {
        const Vector2 move = moveStick->value();
        // From a lastMove_ of (0, 0), stick values (0, 1), (0, 1), (0, 0) over three frames give
        // two calls, in the first and third. The return to zero has to be passed on too, or the
        // record would keep the old direction.
        if (Differs(move, lastMove_)) VirtualMoveInput(move);
        lastMove_ = move;
    }
    if (lookPad) {
        const Vector2 look = lookPad->value();
        if (Differs(look, lastLook_)) VirtualLookInput(look);
        lastLook_ = look;
    }
    if (sprintButton) {
        const bool sprint = sprintButton->IsPressed();
        if (sprint != lastSprint_) VirtualSprintInput(sprint);
        lastSprint_ = sprint;
    }
}

void UICanvasControllerInput::VirtualMoveInput(Vector2 virtualMoveDirection) {
    if (input) input->MoveInput(virtualMoveDirection);
}

void UICanvasControllerInput::VirtualLookInput(Vector2 virtualLookDirection) {
    if (input) input->LookInput(virtualLookDirection);
}

void UICanvasControllerInput::VirtualJumpInput(bool virtualJumpState) {
    if (input) input->JumpInput(virtualJumpState);
}

void UICanvasControllerInput::VirtualSprintInput(bool virtualSprintState) {
    if (input) input->SprintInput(virtualSprintState);
}

void UICanvasControllerInput::VirtualSitOnbikeInput(bool virtualSitState) {
    if (input) input->SitOnBikeInput(virtualSitState);
}

// --- throw ---

void UICanvasControllerInput::ThrowInput(bool virtualThrowState) {
    RunAsync(ThrowRoutine(virtualThrowState));
}

engine::Routine UICanvasControllerInput::ThrowRoutine(bool virtualThrowState) {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    if (ui) ui->HideGamePlay();
    SetPanelActive(ui ? ui->AdBrakepanel : nullptr, true);
    // The routine is suspended here for 1000 ms while the game goes on, so what was read before
    // this line may be out of date after it.
    co_await engine::Delay{kAdvertBreakMs};
    AdvertConventions::ShowInterstitial();
    // LoadInter is named by a string, so renaming the method means changing this text as well. The
    // call falls due 2 seconds after the advert is requested.
    Invoke("LoadInter", kLoadInterSeconds);
    // The HUD may have gone during the break; look it up again.
    ui = ZVK_UiManager::instance;
    SetPanelActive(ui ? ui->AdBrakepanel : nullptr, false);
    if (ui) ui->ShowGamePlay();
    // Input is read after the wait, so the flag goes to the character bound now, even if another
    // was bound when the button was pressed.
    if (input) input->ThrowInput(virtualThrowState);
}

void UICanvasControllerInput::LoadInter() {
    AdvertConventions::ReloadInterstitial();
}
