/*
 * Translates SDL events into the engine's InputState and types into the focused InputField. The
 * window passes each event to Handle, which sorts it by type and maps SDL's keys, buttons, axes
 * and coordinates to the engine's own before reporting them. SetScreenSize has to be kept up to
 * date, because mouse and finger positions are scaled by the sizes it stores. Two tables outlive
 * single events: the fingers now down with their small ids, and the open controllers by instance
 * id.
 */
#include "engine/platform/SdlInputFeed.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {

// The largest positive raw value of an axis.
constexpr float kStickRange = 32767.0f;

// SDL_CONTROLLER_AXIS_LEFTX .. TRIGGERRIGHT in SDL's order; SDL's y grows downwards.
struct PadAxisMap {
    GamepadAxis axis;
    bool invert;
};
// HandleStick uses SDL's axis number as the index into this table, so the rows cannot be
// reordered.
constexpr PadAxisMap kPadAxes[] = {
    {GamepadAxis::LeftX, false},       {GamepadAxis::LeftY, true},
    {GamepadAxis::RightX, false},      {GamepadAxis::RightY, true},
    {GamepadAxis::LeftTrigger, false}, {GamepadAxis::RightTrigger, false},
};

// Searched afresh on every call, so no pointer is kept to a field that may since be gone or have
// lost the focus. Returns the first match, or null when nothing can be typed into.
InputField* FocusedField(World& world) {
    for (InputField* field : world.FindObjectsOfType<InputField>())
        if (field->isFocused() && field->IsInteractable()) return field;
    return nullptr;
}

}  // namespace

SdlInputFeed::SdlInputFeed(World& world) : world_(world), input_(world.Service<InputState>()) {}

// Must run while SDL is still up, since closing a controller calls into it.
SdlInputFeed::~SdlInputFeed() {
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

void SdlInputFeed::SetScreenSize(int windowWidth, int windowHeight, int pixelWidth,
                                 int pixelHeight) {
    // At least 1 each, because ToScreen divides by the window's size and a window may report zero.
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
    pixelWidth_ = std::max(pixelWidth, 1);
    pixelHeight_ = std::max(pixelHeight, 1);
}

Vector2 SdlInputFeed::ToScreen(float windowX, float windowY) const {
    // Windows are measured in points, which on high-density displays are larger than pixels. For
    // an 800 x 600 window with 1600 x 1200 pixels, (100, 50) becomes (200, 1100): y is flipped to
    // grow upwards from the bottom edge.
    const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
    const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
    return {windowX * sx, static_cast<float>(pixelHeight_) - windowY * sy};
}

KeyCode SdlInputFeed::KeyFor(int32_t key) {
    // Letters, digits and the F keys further down are mapped by offset, which needs both SDL's
    // codes and the KeyCode values to be consecutive in each run.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        // The keypad's Enter counts as Return, so it finishes editing in a text field too.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        default:
            if (key >= SDLK_F1 && key <= SDLK_F12)
                return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
            // HandleKey does not report None to the input state.
            return KeyCode::None;
    }
}

GamepadButton SdlInputFeed::ButtonForController(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPadRight;
        default:
            // Count stands for "no such button"; Handle tests for it before reporting a press.
            return GamepadButton::Count;
    }
}

float SdlInputFeed::StickValue(int16_t raw, bool invert) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, hence the max.
    float v = std::max(static_cast<float>(raw) / kStickRange, -1.0f);
    if (invert) v = -v;
    const float magnitude = std::abs(v);
    if (magnitude <= kStickDeadZone) return 0.0f;
    // Stretches what lies beyond the dead zone back to 0..1, so the value grows smoothly from zero
    // at its edge and still reaches 1. With a dead zone of 0.2, for example, 0.6 would become 0.5.
    return std::copysign((magnitude - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}

// True means the event was of a kind dealt with here, even if it was then ignored; false leaves
// other kinds to the caller.
bool SdlInputFeed::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The key is taken from the keyboard layout's symbol, not from its place on the board.
            HandleKey(KeyFor(event.key.keysym.sym), event.type == SDL_KEYDOWN,
                      event.key.repeat != 0);
            return true;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // fingers come as touches
            if (SDL_GetRelativeMouseMode()) {
                // Held still by the window: only the movement counts (y up, screen points).
                const float scale =
                    static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
                // A movement, unlike a position, only needs its y negated, with no offset by the
                // screen's height.
                input_.MoveMouseBy(Vector2{static_cast<float>(event.motion.xrel) * scale,
                                           -static_cast<float>(event.motion.yrel) * scale});
                return true;
            }
            input_.MoveMouse(
                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            // The engine's numbers differ from SDL's, which has the middle button before the right
            // one. Other buttons give -1 and are swallowed.
            const int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                               : event.button.button == SDL_BUTTON_RIGHT  ? 1
                               : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
            if (button < 0) return true;
            // Move first, so that the press or release happens where the event took place and not
            // at the last reported position.
            input_.MoveMouse(
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            if (event.type == SDL_MOUSEBUTTONDOWN)
                input_.PressMouseButton(button);
            else
                input_.ReleaseMouseButton(button);
            return true;
        }
        case SDL_MOUSEWHEEL:
            // Scrolling made up from touches is skipped for the same reason as touch-made mouse
            // motion.
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            input_.ScrollMouse(static_cast<float>(event.wheel.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger.fingerId, static_cast<int>(event.type), event.tfinger.x,
                         event.tfinger.y);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, but for a removed one it is an
            // instance id, so the two calls take different kinds of number.
            OpenController(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // The controller's id is not passed on: all pads drive the same set of axes and
            // buttons.
            HandleStick(event.caxis.axis, event.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const GamepadButton button = ButtonForController(event.cbutton.button);
            if (button == GamepadButton::Count) return true;
            if (event.type == SDL_CONTROLLERBUTTONDOWN)
                input_.PressGamepadButton(button);
            else
                input_.ReleaseGamepadButton(button);
            return true;
        }
        default:
            return false;
    }
}

void SdlInputFeed::HandleKey(KeyCode key, bool pressed, bool repeat) {
    // Editing comes before the repeat check below, so holding Backspace keeps erasing while the
    // input state sees a single press. Keys typed into a field are still reported as pressed.
    if (pressed && FocusedField(world_)) {
        if (key == KeyCode::Backspace) EraseLastCharacter();
        if (key == KeyCode::Return) FinishEditing();
    }
    if (key == KeyCode::None || repeat) return;
    if (pressed)
        input_.PressKey(key);
    else
        input_.ReleaseKey(key);
}

void SdlInputFeed::HandleFinger(int64_t sdlFinger, int phase, float normalX, float normalY) {
    // SDL gives finger positions as shares of the window, 0 to 1 from the top left, so they scale
    // directly to pixels with y flipped.
    const Vector2 position{normalX * static_cast<float>(pixelWidth_),
                           (1.0f - normalY) * static_cast<float>(pixelHeight_)};
    if (phase == SDL_FINGERDOWN) {
        // SDL's finger ids can be any number, while the game gets small ones. If fingers 0 and 1
        // are down and 0 lifts, the next finger gets 0 again. The break leaves before ++id, so id
        // is the free one.
        int id = 0;  // the lowest id not in use
        for (bool taken = true; taken; ++id) {
            taken = false;
            for (const auto& [sdl, ours] : fingers_) taken = taken || ours == id;
            if (!taken) break;
        }
        fingers_[sdlFinger] = id;
        input_.Touch(id, TouchPhase::Began, position);
        return;
    }
    auto found = fingers_.find(sdlFinger);
    if (found == fingers_.end()) return;  // went down before the window saw it
    if (phase == SDL_FINGERMOTION) {
        input_.Touch(found->second, TouchPhase::Moved, position);
        return;
    }
    // Reported before the erase, which invalidates `found` and frees the id for another finger.
    input_.Touch(found->second, TouchPhase::Ended, position);
    fingers_.erase(found);
}

void SdlInputFeed::HandleStick(int axis, int16_t raw) {
    // Guards the table lookup against axis numbers it has no row for.
    if (axis < 0 || axis >= static_cast<int>(std::size(kPadAxes))) return;
    const PadAxisMap& map = kPadAxes[axis];
    // Triggers pass through the same dead zone as the sticks.
    input_.SetGamepadAxis(map.axis, StickValue(raw, map.invert));
}

void SdlInputFeed::HandleText(const char* utf8) {
    InputField* field = FocusedField(world_);
    if (!field) return;
    std::string next = field->text + utf8;
    // Input that would exceed the limit is dropped whole rather than cut, which could split a
    // UTF-8 character. A limit of 0 or less means none.
    if (field->characterLimit > 0 && static_cast<int>(next.size()) > field->characterLimit) return;
    field->text = std::move(next);
}

void SdlInputFeed::EraseLastCharacter() {
    InputField* field = FocusedField(world_);
    if (!field || field->text.empty()) return;
    std::string& text = field->text;
    // UTF-8 continuation bytes have the form 10xxxxxx; step back over them to the character's
    // first byte. For "é" (C3 A9), cut moves from 1 to 0 and both bytes go. The check for empty
    // text above keeps size() - 1 from wrapping round.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.erase(cut);
}

void SdlInputFeed::FinishEditing() {
    // Typing changes field->text directly; only here is the finished text handed over through
    // SetTextFromUser.
    if (InputField* field = FocusedField(world_)) field->SetTextFromUser(field->text);
}

void SdlInputFeed::OpenController(int deviceIndex) {
    // SDL sends a controller's axis and button events only once it has been opened.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // Keyed by instance id, because that is what the removal event carries; device indices shift
    // as pads come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    controllers_[id] = controller;
}

void SdlInputFeed::CloseController(int32_t instanceId) {
    auto found = controllers_.find(instanceId);
    if (found == controllers_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
    controllers_.erase(found);
    // Let go of everything, or a stick or button held while the pad was unplugged would stay held.
    // The state is shared, so this also clears what another pad is holding.
    for (const PadAxisMap& map : kPadAxes) input_.SetGamepadAxis(map.axis, 0.0f);
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
        input_.ReleaseGamepadButton(static_cast<GamepadButton>(b));
}

}  // namespace engine
