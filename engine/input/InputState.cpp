/*
 * Collects input events as they arrive and turns them into a stable picture once per frame.
 * Feeding methods change live state and record edges or queue events; BeginFrame copies these into
 * the latched fields and clears the records, then advances the smoothed key axes from the newly
 * latched keys. Named axes and buttons are resolved on reading, by combining keys, mouse, gamepad
 * and virtual controls. Gamepad axes, virtual axes and overrides bypass the latch and take effect
 * at once.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A key-driven axis: -1 while a negative key is held, +1 for a positive one, 0 for both.
struct KeyAxisBinding {
    const char* name;
    std::array<KeyCode, 2> negative;
    std::array<KeyCode, 2> positive;
};

// FindPhysicalAxis pairs entry 0 with the left stick's x and any other entry with its y, so the
// order here matters.
constexpr std::array<KeyAxisBinding, 2> kKeyAxes{{
    {"Horizontal", {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}},
    {"Vertical", {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}},
}};

// One named button and the inputs that trigger it; KeyCode::None fills an unused key slot.
struct ButtonBinding {
    const char* name;
    std::array<KeyCode, 2> keys;
    GamepadButton pad;  // Count for none
};

constexpr std::array<ButtonBinding, 6> kButtons{{
    {"Jump", {KeyCode::Space, KeyCode::None}, GamepadButton::A},
    {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0}, GamepadButton::Count},
    {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1}, GamepadButton::Count},
    {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2}, GamepadButton::Count},
    {"Submit", {KeyCode::Return, KeyCode::None}, GamepadButton::A},
    {"Cancel", {KeyCode::Escape, KeyCode::None}, GamepadButton::B},
}};

// Must match the run of consecutive mouse entries in KeyCode that starts at Mouse0.
constexpr int kMouseButtonCount = 3;

bool IsEnd(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// One smoothed value per entry of kKeyAxes, at the same index.
InputState::InputState(World& world) : WorldService(world), keyAxisValues_(kKeyAxes.size(), 0.0f) {}

// --- feeding ---

void InputState::PressKey(KeyCode key) {
    // A repeated press of a key that is already down is dropped, so keyboard auto-repeat does not
    // produce new Down edges.
    if (key == KeyCode::None || key == KeyCode::Count || live_.test(Index(key))) return;
    live_.set(Index(key));
    // The edge is kept apart from the live state so that a quick tap is not lost: pressed and
    // released between two frames, a key shows Down and Up together in the next frame, though
    // GetKey is false.
    pressedSince_.set(Index(key));
}

void InputState::ReleaseKey(KeyCode key) {
    // A release without a matching press is ignored and gives no Up edge.
    if (key == KeyCode::None || key == KeyCode::Count || !live_.test(Index(key))) return;
    live_.reset(Index(key));
    releasedSince_.set(Index(key));
}

// Mouse buttons are stored as keys, so they share the key latch and also count in anyKey. Button 1
// gives Mouse1; a number outside 0 to 2 gives None, which PressKey and ReleaseKey ignore.
KeyCode InputState::MouseKey(int button) {
    if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void InputState::PressMouseButton(int button) {
    PressKey(MouseKey(button));
}

void InputState::ReleaseMouseButton(int button) {
    ReleaseKey(MouseKey(button));
}

void InputState::MoveMouse(Vector2 position) {
    // Only the last position before a frame counts; the path between is not kept.
    liveMouse_ = position;
    mouseMoved_ = true;
}

void InputState::MoveMouseBy(Vector2 delta) {
    relativeMotion_ += delta;
}

void InputState::ScrollMouse(float deltaY) {
    pendingScroll_ += deltaY;
}

void InputState::Touch(int fingerId, TouchPhase phase, Vector2 position) {
    // Events are queued in arrival order rather than merged, because LatchTouches may have to
    // spread one finger's events over several frames.
    pendingTouches_.push_back(TouchEvent{fingerId, phase, position});
}

void InputState::PressGamepadButton(GamepadButton button) {
    const size_t i = PadIndex(button);
    // The bounds test also drops GamepadButton::Count, whose index equals the size of the set.
    if (i >= padLive_.size() || padLive_.test(i)) return;
    padLive_.set(i);
    padPressedSince_.set(i);
}

void InputState::ReleaseGamepadButton(GamepadButton button) {
    const size_t i = PadIndex(button);
    if (i >= padLive_.size() || !padLive_.test(i)) return;
    padLive_.reset(i);
    padReleasedSince_.set(i);
}

void InputState::SetGamepadAxis(GamepadAxis axis, float value) {
    const auto i = static_cast<size_t>(axis);
    // NaN is dropped and the axis keeps its previous value.
    if (i >= std::size(padAxes_) || std::isnan(value)) return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // A stick reading of 1.3 is stored as 1, and a trigger reading of -0.2 as 0.
    padAxes_[i] = Mathf::Clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

float InputState::GetGamepadAxis(GamepadAxis axis) const {
    const auto i = static_cast<size_t>(axis);
    return i < std::size(padAxes_) ? padAxes_[i] : 0.0f;
}

// Works through the ordinary feeding methods, so readers see normal Up edges and Canceled touches
// in the next frame. The gamepad axes return to zero immediately.
void InputState::ReleaseAll() {
    for (size_t i = 0; i < live_.size(); ++i)
        if (live_.test(i)) ReleaseKey(static_cast<KeyCode>(i));
    for (size_t i = 0; i < padLive_.size(); ++i)
        if (padLive_.test(i)) ReleaseGamepadButton(static_cast<GamepadButton>(i));
    for (float& axis : padAxes_) axis = 0.0f;
    // Touch only queues the event, so touches_ does not change while it is being walked. Touches
    // already ending are skipped, as the next latch removes them.
    for (const engine::Touch& t : touches_)
        if (!IsEnd(t.phase)) Touch(t.fingerId, TouchPhase::Canceled, t.position);
    // The names already exist in the map, so SetVirtualButton inserts nothing during this loop.
    for (auto& [name, button] : virtualButtons_) SetVirtualButton(name, false);
}

void InputState::SetAxisOverride(std::string name, float value) {
    overrides_[std::move(name)] = value;
}

void InputState::ClearAxisOverride(std::string_view name) {
    if (auto it = overrides_.find(name); it != overrides_.end()) overrides_.erase(it);
}

void InputState::SetVirtualAxis(std::string name, float value) {
    virtualAxes_[std::move(name)] = value;
}

void InputState::SetVirtualButton(std::string name, bool pressed) {
    // The first call for a name creates the button, even when it reports a release; from then on
    // ReadButton knows the name and does not warn about it.
    VirtualButton& button = virtualButtons_[std::move(name)];
    if (button.live == pressed) return;
    button.live = pressed;
    (pressed ? button.pressedSince : button.releasedSince) = true;
}

// --- the latch ---

void InputState::BeginFrame() {
    // Keys must be latched before SmoothKeyAxes, which reads the held set of the new frame. Its
    // time step is unscaled, so time scaling does not affect axis response; 20000 microseconds
    // become 0.02 seconds.
    LatchKeys();
    LatchGamepad();
    LatchMouse();
    LatchTouches();
    LatchVirtualButtons();
    SmoothKeyAxes(static_cast<float>(world().time().unscaledDeltaMicros * 1e-6));
}

void InputState::LatchKeys() {
    // Clearing the edge records after copying them is what limits each Down and Up to a single
    // frame.
    held_ = live_;
    down_ = pressedSince_;
    up_ = releasedSince_;
    pressedSince_.reset();
    releasedSince_.reset();
}

void InputState::LatchGamepad() {
    padHeld_ = padLive_;
    padDown_ = padPressedSince_;
    padUp_ = padReleasedSince_;
    padPressedSince_.reset();
    padReleasedSince_.reset();
}

void InputState::LatchMouse() {
    // The first position ever reported is where the pointer appears, not a movement.
    mouseDelta_ = mouseLatched_ ? liveMouse_ - mousePosition_ : Vector2::Zero();
    // Captured motion adds to the delta without moving the pointer: from (100, 50) to (110, 50)
    // with a relative (2, 0) gives a delta of (12, 0).
    mouseDelta_ += relativeMotion_;
    relativeMotion_ = Vector2::Zero();
    mousePosition_ = liveMouse_;
    // Set after the delta is computed, so the frame that receives the first position still counts
    // as an appearance.
    if (mouseMoved_) mouseLatched_ = true;
    mouseMoved_ = false;
    mouseScroll_ = Vector2(0.0f, pendingScroll_);
    pendingScroll_ = 0.0f;
}

// Applies queued events to the touch list, showing at most one Began or end per finger in a frame.
// If Began and Ended are both queued for finger 7, this frame shows Began and carries Ended over
// to the next. Moves of a finger already listed collapse into its last position.
void InputState::LatchTouches() {
    // Endings shown last frame go first, so a finger id used again starts a new touch instead of
    // reviving the old one.
    std::erase_if(touches_, [](const engine::Touch& t) { return IsEnd(t.phase); });
    // Positions at the start of the latch, by index. New touches are appended and nothing is
    // erased below, so these indices stay valid.
    std::vector<Vector2> previous;
    for (engine::Touch& t : touches_) previous.push_back(t.position);
    std::vector<bool> reported(touches_.size(), false);
    // A finger whose Began or end is shown this frame takes its later events next frame.
    std::set<int> settled;
    std::vector<TouchEvent> carried;
    for (const TouchEvent& event : pendingTouches_) {
        if (settled.count(event.fingerId)) {
            carried.push_back(event);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const engine::Touch& t) {
            return t.fingerId == event.fingerId;
        });
        if (it == touches_.end()) {
            if (IsEnd(event.phase)) continue;  // nothing to end
            // Whatever phase arrives, a finger not yet listed starts as Began with no movement.
            touches_.push_back(
                engine::Touch{event.fingerId, event.position, Vector2::Zero(), TouchPhase::Began});
            reported.push_back(true);
            settled.insert(event.fingerId);
            continue;
        }
        size_t index = static_cast<size_t>(it - touches_.begin());
        it->position = event.position;
        it->phase = IsEnd(event.phase) ? event.phase : TouchPhase::Moved;
        reported[index] = true;
        if (IsEnd(event.phase)) settled.insert(event.fingerId);
    }
    // Carried events become the start of the next queue, ahead of anything fed later, which
    // preserves each finger's order.
    pendingTouches_ = std::move(carried);
    // Covers only touches that existed before this latch; new ones keep the zero delta they were
    // created with.
    for (size_t i = 0; i < previous.size(); ++i) {
        touches_[i].deltaPosition = touches_[i].position - previous[i];
        if (!reported[i]) touches_[i].phase = TouchPhase::Stationary;
    }
}

// The virtual counterpart of LatchKeys, with both edge records cleared once copied.
void InputState::LatchVirtualButtons() {
    for (auto& [name, b] : virtualButtons_) {
        b.held = b.live;
        b.down = b.pressedSince;
        b.up = b.releasedSince;
        b.pressedSince = b.releasedSince = false;
    }
}

// Gives -1, 0 or 1 from the latched keys. Two keys for the same direction count once, and opposite
// directions cancel to 0.
float InputState::KeyAxisRaw(size_t axis) const {
    auto anyHeld = [this](const std::array<KeyCode, 2>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return GetKey(k); });
    };
    return (anyHeld(kKeyAxes[axis].positive) ? 1.0f : 0.0f) -
           (anyHeld(kKeyAxes[axis].negative) ? 1.0f : 0.0f);
}

// Eases each axis towards its raw value. At 3 units per second a frame of 0.1 seconds moves it by
// 0.3, so going from rest to full takes a third of a second. Opposite keys held together count as
// a target of 0 and let the axis return to rest.
void InputState::SmoothKeyAxes(float deltaSeconds) {
    for (size_t i = 0; i < kKeyAxes.size(); ++i) {
        float& value = keyAxisValues_[i];
        const float target = KeyAxisRaw(i);
        if (target == 0.0f) {
            value = Mathf::MoveTowards(value, 0.0f, kKeyAxisGravity * deltaSeconds);
            continue;
        }
        // Snap: reversing starts from rest instead of gliding through the middle.
        if (value != 0.0f && Mathf::Sign(value) != Mathf::Sign(target)) value = 0.0f;
        // After a reversal from 0.6 to a target of -1, the value restarts at 0 and a 0.1 second
        // frame brings it to -0.3.
        value = Mathf::MoveTowards(value, target, kKeyAxisSensitivity * deltaSeconds);
    }
}

// --- reading ---

bool InputState::GetMouseButton(int button) const {
    KeyCode key = MouseKey(button);
    // None is tested so that an unknown button number reads as not pressed.
    return key != KeyCode::None && GetKey(key);
}

bool InputState::GetMouseButtonDown(int button) const {
    KeyCode key = MouseKey(button);
    return key != KeyCode::None && GetKeyDown(key);
}

bool InputState::GetMouseButtonUp(int button) const {
    KeyCode key = MouseKey(button);
    return key != KeyCode::None && GetKeyUp(key);
}

// The reference points into touches_, which the next BeginFrame may change or reallocate, so copy
// the touch to keep it longer.
const engine::Touch& InputState::GetTouch(int index) const {
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("GetTouch(" + std::to_string(index) + "): there are " +
                                std::to_string(touchCount()) + " touches this frame");
    return touches_[static_cast<size_t>(index)];
}

// Writes value and returns true only for a built-in name. The raw flag skips smoothing for the key
// axes and makes no difference to the mouse axes.
bool InputState::FindPhysicalAxis(std::string_view name, float& value, bool raw) const {
    // The stronger of the keys (or mouse) and the matching stick wins.
    auto stronger = [](float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; };
    for (size_t i = 0; i < kKeyAxes.size(); ++i) {
        if (name != kKeyAxes[i].name) continue;
        const float stick = GetGamepadAxis(i == 0 ? GamepadAxis::LeftX : GamepadAxis::LeftY);
        value = stronger(raw ? KeyAxisRaw(i) : keyAxisValues_[i], stick);
        return true;
    }
    if (name == "Mouse X" || name == "Mouse Y") {
        const bool x = name == "Mouse X";
        const float stick = GetGamepadAxis(x ? GamepadAxis::RightX : GamepadAxis::RightY);
        // Mouse movement is not clamped: 20 points in a frame give 2.0, which beats a stick at
        // full deflection.
        value = stronger((x ? mouseDelta_.x : mouseDelta_.y) * kMouseAxisScale, stick);
        return true;
    }
    return false;
}

// Asks the same sources as ReadAxis but without the warning, so it suits probing for optional
// axes.
bool InputState::HasAxis(std::string_view name) const {
    float ignored = 0.0f;
    return overrides_.count(name) || FindPhysicalAxis(name, ignored, true) ||
           virtualAxes_.count(name);
}

float InputState::ReadAxis(std::string_view name, bool raw) const {
    // An override returns before any other source is looked at, so even an override of 0 silences
    // the axis.
    if (auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    float value = 0.0f;
    const bool physical = FindPhysicalAxis(name, value, raw);
    auto it = virtualAxes_.find(name);
    // An on-screen stick may publish under a built-in name ("Horizontal", "Mouse X"): the
    // stronger of the two wins, so neither the keyboard nor the stick shadows the other.
    if (it != virtualAxes_.end())
        return physical && std::fabs(value) > std::fabs(it->second) ? value : it->second;
    if (physical) return value;
    WarnUnknown("axis", name);
    return 0.0f;
}

// Any source being on is enough. The key test and the VirtualButton member must ask for the same
// kind of state, held, down or up; GetButton, GetButtonDown and GetButtonUp pass matching pairs.
bool InputState::ReadButton(std::string_view name, bool (InputState::*keyTest)(KeyCode) const,
                            bool VirtualButton::*state) const {
    auto v = virtualButtons_.find(name);
    const bool virtualOn = v != virtualButtons_.end() && v->second.*state;
    for (const ButtonBinding& b : kButtons) {
        if (name != b.name) continue;
        const bool padOn = b.pad != GamepadButton::Count && PadTest(b.pad, keyTest);
        return virtualOn || padOn || std::any_of(b.keys.begin(), b.keys.end(), [&](KeyCode k) {
                   return k != KeyCode::None && (this->*keyTest)(k);
               });
    }
    // Reached only for names outside kButtons; a published virtual button is known even while
    // released.
    if (v == virtualButtons_.end()) WarnUnknown("button", name);
    return virtualOn;
}

// The gamepad state of the same kind (held, down or up) as the key test asked for.
bool InputState::PadTest(GamepadButton b, bool (InputState::*keyTest)(KeyCode) const) const {
    // Any test other than GetKeyDown and GetKeyUp is treated as held.
    if (keyTest == &InputState::GetKeyDown) return GetGamepadButtonDown(b);
    if (keyTest == &InputState::GetKeyUp) return GetGamepadButtonUp(b);
    return GetGamepadButton(b);
}

void InputState::WarnUnknown(std::string_view what, std::string_view name) const {
    // The kind is part of the key, so an axis and a button with the same unknown name are each
    // reported once.
    std::string key = std::string(what) + ":" + std::string(name);
    // insert reports whether the key was new; repeated reads, often once per frame, stop here and
    // do not flood the log.
    if (!warned_.insert(key).second) return;
    Log::Warning("input: no " + std::string(what) + " named \"" + std::string(name) +
                 "\"; it reads as zero");
}

}  // namespace engine
