#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/GamepadButton.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Named player actions bound to one key and one gamepad button each, remappable and kept in
// the preference store as "Key_<Action>" and "Pad_<Action>" (the input's canonical name).
//
// An action belongs to a context: actions of different contexts (on foot, in a car) may share
// an input, as jump and handbrake share Space. Within a context, or against an action of
// every context, an input is held by one action only: binding it to another takes it away,
// and the action that held it gets the rebound action's old input (a swap), so nothing is
// ever left unbound by accident.
class ActionMap {
  public:
    static constexpr const char* kKeyPrefix = "Key_";
    static constexpr const char* kPadPrefix = "Pad_";

    enum class Context { Always, OnFoot, InCar };

    struct Action {
        std::string name;
        std::string label;  // what a settings page shows
        Context context = Context::Always;
        KeyCode defaultKey = KeyCode::None;
        GamepadButton defaultPad = GamepadButton::Count;  // Count: no button
        KeyCode key = KeyCode::None;
        GamepadButton pad = GamepadButton::Count;
    };

    ActionMap() = default;
    // Every action starts on its defaults.
    explicit ActionMap(std::vector<Action> actions);

    // Reads the saved bindings. A saved name that is not an input is reported and leaves that
    // action on its default. Where saved bindings clash, the action earlier in the list keeps
    // the input; the later one is reported and goes back to its default, or is left unbound
    // when its default is taken too.
    void Load();
    // Writes every binding to the preference store and saves it.
    void Save() const;
    void ResetToDefaults();

    // Returns the name of the action that gave the input up (now on the old input), or empty.
    // Unknown actions are reported and change nothing.
    std::string RebindKey(std::string_view action, KeyCode key);
    std::string RebindPad(std::string_view action, GamepadButton pad);

    const Action* Find(std::string_view action) const;
    KeyCode Key(std::string_view action) const;
    GamepadButton Pad(std::string_view action) const;
    const std::vector<Action>& actions() const { return actions_; }
    // Whether two actions may not share an input.
    static bool Clash(const Action& a, const Action& b);

    // This frame's state of the action's key or gamepad button, in the current world.
    bool Down(std::string_view action) const;
    bool Held(std::string_view action) const;
    bool Up(std::string_view action) const;

  private:
    Action* FindMutable(std::string_view action);
    template <class Input, class Member>
    std::string Rebind(std::string_view action, Input value, Member member, Input none);

    std::vector<Action> actions_;
};

}  // namespace engine
