/*
 * Turns keys, mouse and pad into presses of HUD buttons and into camera movement. Each frame
 * Update first copies the key map into the character and car inputs, then settles the pointer
 * capture, turns the cameras and triggers the click actions pressed in that frame. A click action
 * is matched to buttons through kClickActions, by the method names in their click lists; Trigger
 * clicks the first one that can be reached, or acts on the car if there is no button at all. The
 * same matching decides where the key hints go.
 */
#include "game/player/DesktopControls.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/EscapeButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/cameras/PlayerCamera_New.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/player/GameActions.h"
#include "game/player/UICanvasControllerInput.h"
#include "game/vehicles/hornbtn.h"
#include "packages/camerarig/OrbitCameraRig.h"
#include "packages/character/ThirdPersonInput.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarControlButton.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/CarControlsInput.h"

using engine::Button;
using engine::GameObject;
using engine::Vector2;

HT_REFLECT(DesktopControls, engine::Component) {
    type.Field("showHints", &DesktopControls::showHints);
    type.Method("Trigger", &DesktopControls::Trigger);
}

namespace {

constexpr int kHintRefreshFrames = 60;  // buttons made after the HUD get their hint this late
constexpr float kHintWidth = 40.0f;
constexpr float kHintHeight = 22.0f;
constexpr int kHintFontSize = 16;
constexpr const char* kEscapeHint = "Esc";

// The handlers a HUD button's click list calls when it does the action.
struct ClickAction {
    const char* action;
    // Up to three names; unused places stay empty and Calls skips them, so an empty method name in
    // a click list matches nothing.
    std::array<std::string_view, 3> methods;
};

constexpr ClickAction kClickActions[] = {
    {GameActions::kGetIn, {"GetIn", "GetInVehicle"}},
    {GameActions::kGetOut, {"GetOut", "GetOutVehicle"}},
    {GameActions::kThrow, {"ThrowInput"}},
    {GameActions::kReset, {"ResetCar", "CarReset"}},
    {GameActions::kNitroRefill, {"FiilNos", "RefillNitro"}},
    {GameActions::kHorn, {"playhorn", "Horn"}},
    {GameActions::kLights, {"ToggleLights", "TurnONAllLights", "TurnOffAllLights"}},
    {GameActions::kCamera, {"ChangeCamera"}},
    {GameActions::kMap, {"OpenMap", "OpenBigMap", "OffBigMap"}},
    {GameActions::kPhone, {"OpenPhone"}},
    // Pressed by the character's own key reading; listed for the hint.
    {GameActions::kJump, {"VirtualJumpInput", "Jumping"}},
};

// Gives null for actions that are not clicked, such as handbrake, nitro and run; ButtonsFor finds
// their pads through the input components instead.
const ClickAction* FindClickAction(std::string_view action) {
    for (const ClickAction& a : kClickActions)
        if (action == a.action) return &a;
    return nullptr;
}

// One matching call is enough, whatever else the button's click list does besides.
bool Calls(const Button& button, const ClickAction& action) {
    for (const engine::MethodCall& call : button.onClick.calls)
        for (std::string_view method : action.methods)
            if (!method.empty() && call.method == method) return true;
    return false;
}

// Ignores null, and keeps the first place of an object found twice, since two inputs may share a
// pad.
void AddUnique(std::vector<GameObject*>& out, GameObject* object) {
    if (object && std::find(out.begin(), out.end(), object) == out.end()) out.push_back(object);
}

// An action without a key gives an empty text, which makes PutHint hide the label.
std::string HintText(const engine::ActionMap::Action& action) {
    return action.key == engine::KeyCode::None ? std::string()
                                               : engine::InputNames::KeyLabel(action.key);
}

}  // namespace

void DesktopControls::Awake() {
    GameActions::Reload();
}

void DesktopControls::Update() {
    // The bindings come first, so a key changed in the settings reaches the inputs in the same
    // frame as the click actions below.
    ApplyBindings();
    ApplyPointerCapture();
    TurnCameraRigs();
    const engine::ActionMap& map = GameActions::Shared();
    for (const ClickAction& click : kClickActions) {
        // The character input reads the jump key itself, so triggering it here too would handle
        // one press twice. The string_view makes this compare the text and not the pointers.
        if (click.action == std::string_view(GameActions::kJump)) continue;
        if (map.Down(click.action)) Trigger(click.action);
    }
    // The horn is the one click action with an end: the press clicks its button, the release
    // silences it.
    if (map.Up(GameActions::kHorn)) StopHorn();
    // A changed key map refreshes the hints at once; otherwise the frame counter does it on every
    // 60th frame.
    if (showHints &&
        (hintsVersion_ != GameActions::version() || ++hintsFrame_ >= kHintRefreshFrames))
        RefreshHints();
}

// Hidden and covered buttons are included on purpose: Trigger must tell "there is a button, but
// not now" from "there is no button", and hints are put on buttons before they are shown.
std::vector<GameObject*> DesktopControls::ButtonsFor(const std::string& action) const {
    std::vector<GameObject*> out;
    if (const ClickAction* click = FindClickAction(action)) {
        for (Button* button : buttons_.Get(world()))
            if (Calls(*button, *click)) AddUnique(out, &button->gameObject());
    }
    // An input whose pad is not set passes null, which AddUnique drops.
    auto held = [&](CarControlButton* pad) { AddUnique(out, pad ? &pad->gameObject() : nullptr); };
    if (action == GameActions::kHandbrake || action == GameActions::kNitro) {
        for (CarControlsInput* controls : carInputs_.Get(world()))
            held(action == GameActions::kNitro ? controls->nitroButton : controls->handbrakeButton);
    }
    if (action == GameActions::kRun) {
        for (UICanvasControllerInput* ui : canvasInputs_.Get(world())) held(ui->sprintButton);
    }
    return out;
}

bool DesktopControls::Trigger(const std::string& action) {
    const std::vector<GameObject*> buttons = ButtonsFor(action);
    if (Button* button = FirstReachable(buttons)) return button->Click();
    // The fallback needs an empty list. If the HUD has a button for the action but a dialog covers
    // it, the key does nothing, just as a tap would.
    return buttons.empty() && Fallback(action);
}

// Takes the first in list order. A held pad without a Button component is passed over, so the
// handbrake, nitro and run pads can be listed by ButtonsFor without being clicked here.
Button* DesktopControls::FirstReachable(const std::vector<GameObject*>& objects) const {
    const engine::UiInput& ui = world().Service<engine::UiInput>();
    for (GameObject* object : objects) {
        Button* button = object->GetComponent<Button>();
        if (button && ui.Reachable(*button)) return button;
    }
    return nullptr;
}

// In a car whose HUD has no button for the action yet, the action still reaches the car, but
// only while the driving controls are in front (their get-out button could be clicked) and
// never while the game is paused.
bool DesktopControls::Fallback(const std::string& action) const {
    if (engine::Time::timeScale() <= 0.0f) return false;
    const std::vector<GameObject*> getOut = ButtonsFor(GameActions::kGetOut);
    // A get-out button that exists but can't be reached means something lies over the driving
    // controls. With no such button at all the check passes and only the search for the player's
    // car decides.
    if (!getOut.empty() && !FirstReachable(getOut)) return false;
    CarController* car = CarController::FindPlayerCar(world());
    if (!car) return false;
    if (action == GameActions::kReset) {
        car->ResetCar();
        return true;
    }
    if (action == GameActions::kLights) {
        car->ToggleLights();
        return true;
    }
    // Without a car camera in the world this falls through to false, as does any action not
    // handled above.
    if (action == GameActions::kCamera) {
        if (CarCamera* camera = world().FindObjectOfType<CarCamera>()) {
            camera->ChangeCamera();
            return true;
        }
    }
    return false;
}

// Stops every horn found, not just that of the player's car, so it needs no record of which one
// the press started.
void DesktopControls::StopHorn() const {
    for (hornbtn* horn : world().FindObjectsOfType<hornbtn>()) horn->stophorn();
}

// Written each frame rather than on a change, so an input component that appears later has the
// right keys from its first frame here on.
void DesktopControls::ApplyBindings() const {
    const engine::ActionMap& map = GameActions::Shared();
    const bool captured = GameActions::MouseLookCaptured();
    const float sensitivity = GameActions::MouseSensitivity();
    for (ThirdPersonInput* input : characterInputs_.Get(world())) {
        input->jumpKey = map.Key(GameActions::kJump);
        input->jumpPad = map.Pad(GameActions::kJump);
        input->sprintKey = map.Key(GameActions::kRun);
        input->sprintPad = map.Pad(GameActions::kRun);
        // With the pointer captured the character looks without a held button, so -1 replaces the
        // right button's number.
        input->mouseLookButton = captured ? -1 : kRightMouseButton;
        input->mouseLookScale = sensitivity;
    }
    for (CarControlsInput* controls : carInputs_.Get(world())) {
        controls->handbrakeKey = map.Key(GameActions::kHandbrake);
        controls->handbrakePad = map.Pad(GameActions::kHandbrake);
        controls->nitroKey = map.Key(GameActions::kNitro);
        controls->nitroPad = map.Pad(GameActions::kNitro);
    }
}

// A captured pointer looks only while the player walks or drives; every dialog and pause
// lets it go so that its buttons can be clicked.
void DesktopControls::ApplyPointerCapture() const {
    // Stays false when there is no UI manager, so a scene without the HUD keeps its pointer free.
    bool playing = false;
    if (const ZVK_UiManager* ui = ZVK_UiManager::instance) {
        const auto shown = [](const GameObject* o) { return o && o->activeInHierarchy(); };
        playing = shown(ui->TpsControle) || shown(ui->controls);
    }
    const bool capture =
        GameActions::MouseLookCaptured() && playing && engine::Time::timeScale() > 0.0f;
    world().Service<engine::InputState>().SetPointerCaptured(capture);
}

// The rig turns by rates; the mouse gives distances, so a drag turns it by the same angle at
// any frame rate.
void DesktopControls::TurnCameraRigs() const {
    const float dt = engine::Time::deltaTime();
    // Both the rig's formula and the stick depend on the frame time; a zero would divide by zero
    // below, and a paused game should not turn its cameras.
    if (dt <= 0.0f) return;
    const engine::InputState& input = world().Service<engine::InputState>();
    const bool mouseLooks =
        GameActions::MouseLookCaptured() || input.GetMouseButton(kRightMouseButton);
    // Without the right button or capture the mouse counts as still, while the stick goes on
    // working.
    const Vector2 mouse = mouseLooks ? input.mouseDelta() : Vector2::Zero();
    const Vector2 stick{input.GetGamepadAxis(engine::GamepadAxis::RightX),
                        input.GetGamepadAxis(engine::GamepadAxis::RightY)};
    if (mouse == Vector2::Zero() && stick == Vector2::Zero()) return;
    const float degrees = kDegreesPerPoint * GameActions::MouseSensitivity();
    for (OrbitCameraRig* rig : world().FindObjectsOfType<OrbitCameraRig>()) {
        // A speed of zero or less would divide by zero or turn the view the wrong way.
        if (!rig->enabled() || rig->yawSpeed <= 0.0f || rig->pitchSpeed <= 0.0f) continue;
        // Dividing by speed and frame time cancels the rig's own multiplication. With yawSpeed
        // 100, a frame of 0.02 s and a 10 point drag at sensitivity 1, the input is 10 * 0.25 /
        // (100 * 0.02) = 1.25, which the rig turns back into 2.5 degrees. The stick is already a
        // rate and goes in unchanged.
        rig->LookInput(Vector2{mouse.x * degrees / (rig->yawSpeed * dt) + stick.x,
                               mouse.y * degrees / (rig->pitchSpeed * dt) + stick.y});
    }
    // The on-foot camera turns by a fixed step per frame and unit instead.
    for (PlayerCamera_New* camera : world().FindObjectsOfType<PlayerCamera_New>()) {
        const float yawStep = camera->xSpeed * PlayerCamera_New::kAxisStep;
        const float pitchStep = camera->ySpeed * PlayerCamera_New::kAxisStep;
        if (!camera->enabled() || yawStep <= 0.0f || pitchStep <= 0.0f) continue;
        // Here the stick is the one that needs scaling: dt * 60 is 1 at 60 frames a second and 2
        // at 30, so the turn per second stays the same. The mouse is divided by the step alone,
        // without the frame time.
        camera->LookInput(Vector2{mouse.x * degrees / yawStep + stick.x * dt * 60.0f,
                                  mouse.y * degrees / pitchStep + stick.y * dt * 60.0f});
    }
}

void DesktopControls::RefreshHints() {
    // Taking the version and clearing the counter here restarts the wait, whichever of the two
    // caused the refresh.
    hintsVersion_ = GameActions::version();
    hintsFrame_ = 0;
    // Actions without a button give an empty list and are skipped by the inner loop.
    for (const engine::ActionMap::Action& action : GameActions::Shared().actions())
        for (GameObject* button : ButtonsFor(action.name)) PutHint(*button, HintText(action));
    // The HUD's own back buttons (pause, resume, close) answer Escape.
    for (engine::EscapeButton* marker : escapeButtons_.Get(world()))
        if (marker->gameObject().GetComponentInParent<DesktopControls>() == this)
            PutHint(marker->gameObject(), kEscapeHint);
}

// A small label in the button's top right corner; it takes no taps. On a button drawn from
// images it sits on a dark plate so that it reads on any colour; a stock button keeps its
// stock look (an image below it would replace that).
void DesktopControls::PutHint(GameObject& button, const std::string& label) {
    // The hint is found again by its name, so it is built once per button and later refreshes
    // change only its text, width and visibility.
    GameObject* hint = button.FindChild(kHintName);
    if (!hint) {
        hint = &world().CreateObject(kHintName, &button);
        auto& rect = hint->AddComponent<engine::RectTransform>();
        // Anchor and pivot both sit in the top right corner, so the offset of -3 moves the plate
        // inwards and a new width grows it to the left.
        rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
        rect.pivot = {1.0f, 1.0f};
        rect.anchoredPosition = {-3.0f, -3.0f};
        rect.sizeDelta = {kHintWidth, kHintHeight};
        if (button.GetComponent<engine::Image>()) {
            auto& plate = hint->AddComponent<engine::Image>();
            plate.raycastTarget = false;
            plate.color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
        }
        GameObject& textObject = world().CreateObject("Label", hint);
        auto& textRect = textObject.AddComponent<engine::RectTransform>();
        // Stretched over its parent with no extra size, the text follows the plate whenever its
        // width changes.
        textRect.anchorMin = {0.0f, 0.0f};
        textRect.anchorMax = {1.0f, 1.0f};
        textRect.sizeDelta = {0.0f, 0.0f};
        auto& text = textObject.AddComponent<engine::Text>();
        text.raycastTarget = false;
        text.fontSize = kHintFontSize;
        text.alignment = engine::Text::Alignment::MiddleCenter;
        text.color = engine::Color{1.0f, 0.92f, 0.35f, 1.0f};
    }
    // The width is 10 per character plus 10, but at least the height: "Esc" gives 40, while "E"
    // gives 20 and is raised to 22, a square.
    if (GameObject* textObject = hint->FindChild("Label"))
        if (auto* text = textObject->GetComponent<engine::Text>()) text->text = label;
    // Sized to the label, so that a short key gets a small plate.
    if (auto* rect = hint->GetComponent<engine::RectTransform>())
        rect->sizeDelta.x = std::max(kHintHeight, 10.0f * static_cast<float>(label.size()) + 10.0f);
    // An empty label hides the hint but keeps it, ready for when the action gets a key again.
    hint->SetActive(!label.empty());
}
