/*
 * Builds the controls page in code and lets the player rebind actions, switch the mouse look and
 * change its sensitivity. Awake creates the widgets once; Refresh then rewrites their texts from
 * the shared action map and settings after each change. Clicking a row puts its action name in
 * listening_, and from then on Update polls for a key or pad button until one is bound or the wait
 * is cancelled. Bound ends the wait, saves the map and reports the result. An empty listening_
 * means that no row is waiting.
 */
#include "game/frontend/ControlsPage.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputNames.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/EscapeButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/GameActions.h"

using engine::GameObject;
using engine::Input;
using engine::KeyCode;
using engine::Vector2;

HT_REFLECT(ControlsPage, engine::Component) {
    type.Method("Open", &ControlsPage::Open);
    type.Method("Close", &ControlsPage::Close);
    type.Method("Listen", &ControlsPage::Listen);
    type.Method("ToggleMouseLook", &ControlsPage::ToggleMouseLook);
    type.Method("ChangeSensitivity", &ControlsPage::ChangeSensitivity);
    type.Method("ResetToDefaults", &ControlsPage::ResetToDefaults);
}

namespace {

constexpr float kWindowWidth = 900.0f;
constexpr float kWindowHeight = 680.0f;
// Rows are laid out 34 apart, height plus gap. A change here moves everything below the first row,
// while the bottom buttons stay where they are.
constexpr float kRowHeight = 30.0f;
constexpr float kRowGap = 4.0f;
constexpr float kRowWidth = 820.0f;
constexpr int kFontSize = 18;
constexpr engine::Color kBackdrop{0.04f, 0.05f, 0.08f, 0.96f};
constexpr engine::Color kWindow{0.12f, 0.15f, 0.21f, 1.0f};

// Keys that keep their own job: the moving keys feed the axes, Escape goes back, and the mouse
// buttons click the page itself.
bool Reserved(KeyCode key) {
    switch (key) {
        case KeyCode::W:
        case KeyCode::A:
        case KeyCode::S:
        case KeyCode::D:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::Escape:
        case KeyCode::Mouse0:
        case KeyCode::Mouse1:
        case KeyCode::Mouse2:
            return true;
        default:
            return false;
    }
}

// None stands for an action without a key and shows as a dash.
std::string KeyText(KeyCode key) {
    return key == KeyCode::None ? "-" : engine::InputNames::KeyLabel(key);
}

// Count, one past the last real button, stands for an action without a pad button.
std::string PadText(engine::GamepadButton pad) {
    return pad == engine::GamepadButton::Count
               ? "-"
               : "Pad " + std::string(engine::InputNames::GamepadButtonName(pad));
}

const char* ContextText(engine::ActionMap::Context context) {
    switch (context) {
        case engine::ActionMap::Context::OnFoot:
            return "on foot";
        case engine::ActionMap::Context::InCar:
            return "in a car";
        // An empty text tells Refresh to leave out the brackets after the action's label.
        default:
            return "";
    }
}

}  // namespace

void ControlsPage::Awake() {
    GameActions::Reload();  // every change is saved at once, so nothing unsaved is lost
    // Needs the reloaded map, since it makes one row for each action found there.
    Build();
}

void ControlsPage::OnEnable() {
    // A wait left over from the last time the page was open must not catch the first key pressed
    // now.
    listening_.clear();
    SetStatus("");
    Refresh();
}

void ControlsPage::Open() {
    gameObject().SetActive(true);
}

void ControlsPage::Close() {
    gameObject().SetActive(false);
}

// --- the page's widgets ---

GameObject& ControlsPage::Widget(const std::string& name, GameObject& parent, Vector2 position,
                                 Vector2 size) {
    GameObject& object = world().CreateObject(name, &parent);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

engine::Text& ControlsPage::Label(GameObject& parent, const std::string& name, Vector2 position,
                                  Vector2 size, int alignment) {
    auto& text = Widget(name, parent, position, size).AddComponent<engine::Text>();
    // The text lies on top of its button, so it must let the clicks through.
    text.raycastTarget = false;
    text.fontSize = kFontSize;
    text.alignment = static_cast<engine::Text::Alignment>(alignment);
    return text;
}

engine::Button& ControlsPage::MakeButton(const std::string& name, GameObject& parent,
                                         Vector2 position, Vector2 size,
                                         const std::string& caption) {
    GameObject& object = Widget(name, parent, position, size);
    auto& button = object.AddComponent<engine::Button>();
    // The caption gets the fixed object name "Label", by which Build and Refresh find it again,
    // and covers the whole button.
    Label(object, "Label", {0, 0}, size, static_cast<int>(engine::Text::Alignment::MiddleCenter))
        .text = caption;
    return button;
}

// Full-screen backdrop (it takes the clicks meant for the settings below), a window, a row per
// action, the mouse rows, and the buttons along the bottom.
void ControlsPage::Build() {
    GameObject& page = gameObject();
    auto* rect = page.GetComponent<engine::RectTransform>();
    // The page may already have a rect or an image from the scene; those are reused, and an
    // existing image keeps its own colour.
    if (!rect) rect = &page.AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with no extra size make the page fill its parent at any
    // resolution.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
    if (!page.GetComponent<engine::Image>()) page.AddComponent<engine::Image>().color = kBackdrop;

    window_ = &Widget("Window", page, {0, 0}, {kWindowWidth, kWindowHeight});
    window_->AddComponent<engine::Image>().color = kWindow;
    constexpr int kLeft = static_cast<int>(engine::Text::Alignment::MiddleLeft);
    constexpr int kCentre = static_cast<int>(engine::Text::Alignment::MiddleCenter);
    Label(*window_, "Title", {0, kWindowHeight * 0.5f - 30}, {600, 40}, kCentre).text = "Controls";

    // Positions are measured from the window's middle, upwards: the first row is at 340 - 70 =
    // 270, the next at 236. The mouse rows and the status line follow the last action, so up to 13
    // actions fit before the status line reaches the bottom buttons.
    float y = kWindowHeight * 0.5f - 70;
    for (const engine::ActionMap::Action& action : GameActions::Shared().actions()) {
        engine::Button& row =
            MakeButton("Row_" + action.name, *window_, {0, y}, {kRowWidth, kRowHeight}, "");
        // The caption spans the full row, so it is moved to the left to leave the right side free
        // for the key and pad columns.
        row.gameObject().FindChild("Label")->GetComponent<engine::Text>()->alignment =
            engine::Text::Alignment::MiddleLeft;
        // In a row reaching from -410 to 410, the key column takes 20 to 220 and the pad column
        // 230 to 410.
        Label(row.gameObject(), "Key", {120, 0}, {200, kRowHeight}, kLeft);
        Label(row.gameObject(), "Pad", {320, 0}, {180, kRowHeight}, kLeft);
        // The listener holds its own copy of the name, so it does not depend on the map's entry
        // staying where it is.
        const std::string name = action.name;
        row.onClick.AddListener([this, name] { Listen(name); });
        y -= kRowHeight + kRowGap;
    }

    engine::Button& look = MakeButton("MouseLook", *window_, {0, y}, {kRowWidth, kRowHeight}, "");
    mouseLook_ = look.gameObject().FindChild("Label")->GetComponent<engine::Text>();
    look.onClick.AddListener([this] { ToggleMouseLook(); });
    y -= kRowHeight + kRowGap;

    GameObject& sensitivityRow = Widget("Sensitivity", *window_, {0, y}, {kRowWidth, kRowHeight});
    sensitivity_ = &Label(sensitivityRow, "Label", {-100, 0}, {500, kRowHeight}, kLeft);
    MakeButton("Minus", sensitivityRow, {260, 0}, {60, kRowHeight}, "-")
        .onClick.AddListener([this] { ChangeSensitivity(-1); });
    MakeButton("Plus", sensitivityRow, {340, 0}, {60, kRowHeight}, "+").onClick.AddListener([this] {
        ChangeSensitivity(1);
    });
    y -= kRowHeight + kRowGap;

    status_ = &Label(*window_, "Status", {0, y}, {kRowWidth, kRowHeight}, kCentre);
    status_->color = engine::Color{1.0f, 0.85f, 0.4f, 1.0f};

    const float bottom = -kWindowHeight * 0.5f + 36;
    MakeButton("ResetButton", *window_, {-150, bottom}, {240, 48}, "Reset to defaults")
        .onClick.AddListener([this] { ResetToDefaults(); });
    engine::Button& back = MakeButton("BackButton", *window_, {150, bottom}, {240, 48}, "Back");
    back.onClick.AddListener([this] { Close(); });
    // Lets Escape press this button; SetBackArmed switches the marker off during a wait, while the
    // button itself can still be clicked.
    back.gameObject().AddComponent<engine::EscapeButton>();
    back_ = &back.gameObject();
}

void ControlsPage::Refresh() {
    // Does nothing until Build has made the window, so it may be called early.
    if (!window_) return;
    for (const engine::ActionMap::Action& action : GameActions::Shared().actions()) {
        GameObject* row = window_->FindChild("Row_" + action.name);
        if (!row) continue;
        // Both columns of the waiting row show dots, because either a key or a pad button will
        // answer.
        const bool waiting = listening_ == action.name;
        std::string caption = action.label;
        if (const char* context = ContextText(action.context); *context)
            caption += std::string(" (") + context + ")";
        row->FindChild("Label")->GetComponent<engine::Text>()->text = caption;
        row->FindChild("Key")->GetComponent<engine::Text>()->text =
            waiting ? "..." : KeyText(action.key);
        row->FindChild("Pad")->GetComponent<engine::Text>()->text =
            waiting ? "..." : PadText(action.pad);
    }
    if (mouseLook_)
        mouseLook_->text = std::string("Mouse look: ") + (GameActions::MouseLookCaptured()
                                                              ? "captured pointer"
                                                              : "hold the right button and drag");
    if (sensitivity_) {
        char value[32];
        std::snprintf(value, sizeof value, "%.1f", GameActions::MouseSensitivity());
        sensitivity_->text = std::string("Mouse sensitivity: ") + value;
    }
}

const std::string& ControlsPage::status() const {
    // Returned by reference, so an empty string that outlives the call stands in until the status
    // label exists.
    static const std::string none;
    return status_ ? status_->text : none;
}

void ControlsPage::SetStatus(const std::string& text) {
    if (status_) status_->text = text;
}

// While the page waits for a key, Escape cancels the wait instead of closing the page.
void ControlsPage::SetBackArmed(bool armed) {
    if (!back_) return;
    if (auto* marker = back_->GetComponent<engine::EscapeButton>()) marker->SetEnabled(armed);
}

// --- rebinding ---

void ControlsPage::Listen(const std::string& action) {
    // An unknown name is refused here, which is what lets Bound use the action it looks up without
    // a null check.
    if (!GameActions::Shared().Find(action)) return;
    listening_ = action;
    listenedThisFrame_ = true;  // the click that started it is no answer
    SetBackArmed(false);
    SetStatus(kListening);
    Refresh();
}

void ControlsPage::Update() {
    if (listening_.empty()) return;
    // The first Update after Listen only drops the flag; polling begins with the next one.
    if (listenedThisFrame_) {
        listenedThisFrame_ = false;
        return;
    }
    // Checked before the key and pad searches, so Escape and Start cancel the wait and are not
    // offered as bindings. The old binding stays.
    if (Input::GetKeyDown(KeyCode::Escape) ||
        Input::GetGamepadButtonDown(engine::GamepadButton::Start)) {
        listening_.clear();
        SetBackArmed(true);
        SetStatus("");
        Refresh();
        return;
    }
    // The keyboard goes first: a pad button pressed in the same frame counts only if no key was
    // bound.
    if (!TakeKey()) TakePad();
}

bool ControlsPage::TakeKey() {
    // Goes through the codes in order and binds the first free key pressed; if two go down in one
    // frame, the lower code wins.
    for (int k = static_cast<int>(KeyCode::None) + 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const auto key = static_cast<KeyCode>(k);
        if (!Input::GetKeyDown(key)) continue;
        if (Reserved(key)) {
            // Mouse buttons are passed over without a message, since clicking is how the page
            // itself is used.
            if (key < KeyCode::Mouse0 && key > KeyCode::None)
                SetStatus(engine::InputNames::KeyLabel(key) + " keeps its own job; " + kListening);
            // The search goes on after a reserved key, so W and a free key pressed together still
            // bind the free one.
            continue;
        }
        // The rebinding happens before Bound is entered, so Bound already reads the new inputs
        // from the map. The returned text is used there to look up the other action affected.
        Bound(GameActions::Shared().RebindKey(listening_, key), true);
        return true;
    }
    return false;
}

bool ControlsPage::TakePad() {
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b) {
        const auto pad = static_cast<engine::GamepadButton>(b);
        // Start goes back everywhere, like Escape.
        if (pad == engine::GamepadButton::Start || !Input::GetGamepadButtonDown(pad)) continue;
        Bound(GameActions::Shared().RebindPad(listening_, pad), false);
        return true;
    }
    return false;
}

void ControlsPage::Bound(const std::string& gaveUp, bool key) {
    const engine::ActionMap& map = GameActions::Shared();
    const auto inputOf = [&](const engine::ActionMap::Action& a) {
        return key ? KeyText(a.key) : PadText(a.pad);
    };
    // Looked up before listening_ is cleared, as that holds the name to find.
    const engine::ActionMap::Action& action = *map.Find(listening_);
    listening_.clear();
    SetBackArmed(true);
    GameActions::SaveShared();
    std::string message = action.label + ": " + inputOf(action);
    // With no other action affected, the lookup finds nothing and the message stays short.
    // Otherwise it reads like "A: F; B moves to G", with each action's input as it now stands.
    if (const engine::ActionMap::Action* other = map.Find(gaveUp))
        message += "; " + other->label + " moves to " + inputOf(*other);
    SetStatus(message);
    Refresh();
}

// --- mouse and defaults ---

void ControlsPage::ToggleMouseLook() {
    // Stored as 1 for a captured pointer and 0 for dragging with the right button held.
    engine::Prefs::SetInt(GameActions::kMouseLookKey, GameActions::MouseLookCaptured() ? 0 : 1);
    engine::Prefs::Save();
    Refresh();
}

// Takes a number of steps, negative to lower the value. The result is clamped, so a press at
// either end stores the limit again.
void ControlsPage::ChangeSensitivity(int steps) {
    const float value = GameActions::MouseSensitivity() + kSensitivityStep * steps;
    engine::Prefs::SetFloat(
        GameActions::kMouseSensitivityKey,
        std::clamp(value, GameActions::kMinMouseSensitivity, GameActions::kMaxMouseSensitivity));
    engine::Prefs::Save();
    Refresh();
}

void ControlsPage::ResetToDefaults() {
    GameActions::Shared().ResetToDefaults();
    // The bindings are saved through GameActions, while the two mouse settings are separate
    // preferences and need their own writes.
    GameActions::SaveShared();
    engine::Prefs::SetInt(GameActions::kMouseLookKey, 0);
    engine::Prefs::SetFloat(GameActions::kMouseSensitivityKey,
                            GameActions::kDefaultMouseSensitivity);
    engine::Prefs::Save();
    // Ends a running wait as well; otherwise the next key pressed would change a binding that was
    // just reset.
    listening_.clear();
    SetBackArmed(true);
    SetStatus("Every control is back on its default");
    Refresh();
}
