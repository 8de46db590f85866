/*
 * Holds touch-control state in static members and carries out the joystick freeze and restore.
 * Awake publishes the instance through manager, Start records the knob position that PutHandleBack
 * returns to, and OnDestroy removes what this object subscribed. ResetJoystick and RestoreJoystick
 * differ only in the walking speed they set. The vehicle handlers write to statics, so their
 * values outlive the instance.
 */
#include "game/player/ZVK_GameControl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "packages/character/ThirdPersonController.h"

HT_REFLECT(ZVK_GameControl, engine::Component) {
    using M = ZVK_GameControl;
    type.Field("controlMode", &M::controlMode);
    type.Field("joystickHandle", &M::joystickHandle);
    type.Field("getInVehicle", &M::getInVehicle);
    type.Field("ManChange", &M::ManChange);
    type.Field("AnimalChange", &M::AnimalChange);
    type.Method("ResetJoystick", &M::ResetJoystick);
    type.Method("RestoreJoystick", &M::RestoreJoystick);
    type.Method("Jumping", &M::Jumping);
    type.Method("VehicleAccelForward", &M::VehicleAccelForward);
    type.Method("VehicleAccelBack", &M::VehicleAccelBack);
    type.Method("VehicleSteer", &M::VehicleSteer);
    type.Method("VehicleHandBrake", &M::VehicleHandBrake);
    type.Method("VehicleShift", &M::VehicleShift);
    type.Method("GetInVehicle", &M::GetInVehicle);
    type.Method("GetOutVehicle", &M::GetOutVehicle);
}

namespace {

// Loaded into drivingTimer by a successful switch; being non-zero, it makes both switches refuse
// further calls.
constexpr float kDrivingSwitchBlock = 3.0f;

// The game manager's walking character; the level manager's when there is no game manager.
engine::GameObject* CurrentPlayer() {
    if (const ZVK_GameManager* game = ZVK_GameManager::Instance; game && game->TPSPlayer)
        return game->TPSPlayer;
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    return level ? level->TpsPlayer : nullptr;
}

// Looked up afresh on each call, so after a character swap the speed goes to the new one. The
// result is null when there is no player or it has no controller.
ThirdPersonController* CurrentPlayerController() {
    engine::GameObject* player = CurrentPlayer();
    return player ? player->GetComponentInChildren<ThirdPersonController>(true) : nullptr;
}

}  // namespace

// --- lifetime ---

void ZVK_GameControl::Awake() {
    manager = this;
    // Replaces whatever mode the scene had set through the reflected field.
    controlMode = ControlMode::touch;
}

void ZVK_GameControl::Start() {
    if (joystickHandle) {
        const engine::Vector2 start = joystickHandle->anchoredPosition;
        initialHandlePosition = engine::Vector3(start.x, start.y, 0.0f);
    }
    // The action captures this, so the entry must not outlive the object; the owner pointer is
    // what lets OnDestroy find it again.
    OnJoystickReset.push_back({this, [this] { ResetJoystick(); }});
    OnJoystickRestore.push_back({this, [this] { RestoreJoystick(); }});
}

void ZVK_GameControl::OnDestroy() {
    Unsubscribe(OnJoystickReset);
    Unsubscribe(OnJoystickRestore);
    // If another control has since taken over manager, its pointer and its pending jump are left
    // alone.
    if (manager != this) return;
    manager = nullptr;
    jump = false;
}

void ZVK_GameControl::Unsubscribe(std::vector<JoystickSubscription>& subscriptions) const {
    // A std::function cannot be compared with another, so entries are matched by owner, and every
    // entry of this control goes at once.
    std::erase_if(subscriptions, [this](const JoystickSubscription& s) { return s.owner == this; });
}

void ZVK_GameControl::Raise(const std::vector<JoystickSubscription>& subscriptions) {
    // A copy: a subscriber may add to the list while it is raised.
    const std::vector<JoystickSubscription> snapshot = subscriptions;
    for (const JoystickSubscription& s : snapshot)
        if (s.action) s.action();
}

// --- joystick ---

void ZVK_GameControl::ResetJoystick() {
    SetPlayerWalkingSpeed(0.0f);
    PutHandleBack();
}

void ZVK_GameControl::RestoreJoystick() {
    SetPlayerWalkingSpeed(kWalkingSpeed);
    PutHandleBack();
}

void ZVK_GameControl::SetPlayerWalkingSpeed(float speed) {
    if (ThirdPersonController* controller = CurrentPlayerController())
        controller->MoveSpeed = speed;
}

void ZVK_GameControl::PutHandleBack() {
    if (!joystickHandle) return;
    joystickHandle->anchoredPosition =
        engine::Vector2(initialHandlePosition.x, initialHandlePosition.y);
}

void ZVK_GameControl::Jumping() {
    // The request is a flag, not a count: several presses before it is consumed make one jump.
    jump = true;
}

// --- vehicle buttons: recorded only ---

void ZVK_GameControl::VehicleAccelForward(float amount) {
    accelFwd = amount;
}
void ZVK_GameControl::VehicleAccelBack(float amount) {
    accelBack = amount;
}
void ZVK_GameControl::VehicleSteer(float amount) {
    steerAmount = amount;
}
void ZVK_GameControl::VehicleHandBrake(bool HBrakeing) {
    brake = HBrakeing;
}
void ZVK_GameControl::VehicleShift(bool Shifting) {
    shift = Shifting;
}

// With drivingTimer at 0, a call sets driving to true and the timer to 3. A GetOutVehicle call
// straight after finds 3 and returns, so driving stays true until the timer is exactly 0 again.
void ZVK_GameControl::GetInVehicle() {
    if (drivingTimer != 0.0f) return;
    driving = true;
    drivingTimer = kDrivingSwitchBlock;
}

void ZVK_GameControl::GetOutVehicle() {
    if (drivingTimer != 0.0f) return;
    driving = false;
    drivingTimer = kDrivingSwitchBlock;
}
