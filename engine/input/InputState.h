#pragma once

#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/input/GamepadAxis.h"
#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

// The input of a world's current frame. Backends, scripts and tests feed events at any time;
// BeginFrame latches what arrived since the previous frame, so every Down and Up edge is seen
// for exactly one frame and all readers of one frame agree.
//
// Axes, by name, in this order: an override (scripts), a built-in axis ("Horizontal" and
// "Vertical" from A/D, W/S and the arrows, smoothed, or the gamepad's left stick; "Mouse X"
// and "Mouse Y" from the mouse movement or the right stick), then a virtual axis that a
// package such as an on-screen joystick writes.
//
// One gamepad: its buttons latch like keys; its axes (sticks -1..1, triggers 0..1) apply at
// once. The built-in buttons read it too: "Jump" and "Submit" the A button, "Cancel" B.
class InputState : public WorldService {
  public:
    static constexpr float kKeyAxisSensitivity = 3.0f;  // units per second towards a held key
    static constexpr float kKeyAxisGravity = 3.0f;      // units per second back to rest
    static constexpr float kMouseAxisScale = 0.1f;      // axis units per screen point moved

    explicit InputState(World& world);

    // --- feeding (seen from the next frame on) ---
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void PressMouseButton(int button);
    void ReleaseMouseButton(int button);
    void MoveMouse(Vector2 position);
    // Movement of a captured pointer, which stays where it is: it counts in mouseDelta only.
    void MoveMouseBy(Vector2 delta);
    // What the game wants: the window hides and holds the pointer while this is set (mouse
    // look), and reports its movement through MoveMouseBy.
    void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }
    bool pointerCaptured() const { return pointerCaptured_; }
    // Wheel steps, positive away from the player; they add up until the next frame.
    void ScrollMouse(float deltaY);
    // Phases arrive as the device reports them; a finger that begins and ends before a
    // frame is still seen as Began in one frame and Ended in the next.
    void Touch(int fingerId, TouchPhase phase, Vector2 position);
    void PressGamepadButton(GamepadButton button);
    void ReleaseGamepadButton(GamepadButton button);
    // Clamped to the axis' range; a feed applies its own dead zone first.
    void SetGamepadAxis(GamepadAxis axis, float value);
    // Lifts every key, button and finger and centres the gamepad (focus lost, scene scripts
    // starting clean).
    void ReleaseAll();

    // Overrides win over every other source of that axis, at once, until cleared.
    void SetAxisOverride(std::string name, float value);
    void ClearAxisOverride(std::string_view name);
    // Axes and buttons that packages publish (a virtual joystick). Axes apply at once;
    // button edges latch with the next frame like keys.
    void SetVirtualAxis(std::string name, float value);
    void SetVirtualButton(std::string name, bool pressed);

    // --- reading the latched frame ---
    bool GetKey(KeyCode key) const { return held_.test(Index(key)); }
    bool GetKeyDown(KeyCode key) const { return down_.test(Index(key)); }
    bool GetKeyUp(KeyCode key) const { return up_.test(Index(key)); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }
    bool GetGamepadButton(GamepadButton b) const { return padHeld_.test(PadIndex(b)); }
    bool GetGamepadButtonDown(GamepadButton b) const { return padDown_.test(PadIndex(b)); }
    bool GetGamepadButtonUp(GamepadButton b) const { return padUp_.test(PadIndex(b)); }
    float GetGamepadAxis(GamepadAxis axis) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    Vector2 mouseScrollDelta() const { return mouseScroll_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index outside [0, touchCount).
    const engine::Touch& GetTouch(int index) const;
    const std::vector<engine::Touch>& touches() const { return touches_; }

    // Unknown names read 0 (or false) and are reported once each.
    float GetAxis(std::string_view name) const { return ReadAxis(name, false); }
    float GetAxisRaw(std::string_view name) const { return ReadAxis(name, true); }
    bool GetButton(std::string_view name) const {
        return ReadButton(name, &InputState::GetKey, &VirtualButton::held);
    }
    bool GetButtonDown(std::string_view name) const {
        return ReadButton(name, &InputState::GetKeyDown, &VirtualButton::down);
    }
    bool GetButtonUp(std::string_view name) const {
        return ReadButton(name, &InputState::GetKeyUp, &VirtualButton::up);
    }
    bool HasAxis(std::string_view name) const;

    void BeginFrame() override;

  private:
    using KeySet = std::bitset<static_cast<size_t>(KeyCode::Count)>;
    using PadSet = std::bitset<static_cast<size_t>(GamepadButton::Count)>;
    struct TouchEvent {
        int fingerId;
        TouchPhase phase;
        Vector2 position;
    };
    struct VirtualButton {
        bool live = false, held = false, down = false, up = false;
        bool pressedSince = false, releasedSince = false;
    };

    static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
    static size_t PadIndex(GamepadButton b) { return static_cast<size_t>(b); }
    static KeyCode MouseKey(int button);
    void LatchKeys();
    void LatchGamepad();
    void LatchMouse();
    void LatchTouches();
    void LatchVirtualButtons();
    void SmoothKeyAxes(float deltaSeconds);
    float KeyAxisRaw(size_t axis) const;
    bool FindPhysicalAxis(std::string_view name, float& value, bool raw) const;
    float ReadAxis(std::string_view name, bool raw) const;
    bool ReadButton(std::string_view name, bool (InputState::*keyTest)(KeyCode) const,
                    bool VirtualButton::*state) const;
    bool PadTest(GamepadButton b, bool (InputState::*keyTest)(KeyCode) const) const;
    void WarnUnknown(std::string_view what, std::string_view name) const;

    KeySet live_, held_, down_, up_, pressedSince_, releasedSince_;
    PadSet padLive_, padHeld_, padDown_, padUp_, padPressedSince_, padReleasedSince_;
    float padAxes_[static_cast<size_t>(GamepadAxis::Count)] = {};
    Vector2 liveMouse_, mousePosition_, mouseDelta_;
    Vector2 relativeMotion_;
    bool pointerCaptured_ = false;
    Vector2 mouseScroll_;
    float pendingScroll_ = 0.0f;
    bool mouseMoved_ = false;
    bool mouseLatched_ = false;
    std::vector<TouchEvent> pendingTouches_;
    std::vector<engine::Touch> touches_;
    std::vector<float> keyAxisValues_;
    std::map<std::string, float, std::less<>> overrides_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::map<std::string, VirtualButton, std::less<>> virtualButtons_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
