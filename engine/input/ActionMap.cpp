/*
 * Maps named actions to a key and a gamepad button, and keeps those bindings consistent through
 * loading, saving and rebinding. Loading starts from the defaults, overlays the saved texts and
 * then settles clashes in list order, so the order of the actions decides who keeps an input.
 * Rebinding settles a clash differently, by swapping inputs. State queries look the action up by
 * name and ask Input about whichever of its two inputs are bound. The key and pad paths share
 * templates that take a member pointer and the value meaning "unbound": KeyCode::None or
 * GamepadButton::Count.
 */
#include "engine/input/ActionMap.h"

#include <optional>

#include "engine/input/Input.h"
#include "engine/input/InputNames.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

// Saved in place of an input name, so that an action left unbound on purpose differs from one with
// no saved preference, which loads its default.
constexpr std::string_view kUnbound = "None";

std::string KeyText(KeyCode key) {
    return key == KeyCode::None ? std::string(kUnbound) : std::string(InputNames::KeyName(key));
}

std::string PadText(GamepadButton pad) {
    return pad == GamepadButton::Count ? std::string(kUnbound)
                                       : std::string(InputNames::GamepadButtonName(pad));
}

// Empty optional: the saved text names no input; a value of `none`: saved as unbound.
std::optional<KeyCode> ParseKeyText(const std::string& text) {
    // Tested before the parser so that "None" comes back as a real value; an empty optional would
    // make the caller report it and keep the default.
    if (text == kUnbound) return KeyCode::None;
    return InputNames::ParseKey(text);
}

std::optional<GamepadButton> ParsePadText(const std::string& text) {
    if (text == kUnbound) return GamepadButton::Count;
    return InputNames::ParseGamepadButton(text);
}

// Whether an action before `self` in the list holds `value` against it.
template <class T, class Member>
bool TakenEarlier(const std::vector<ActionMap::Action>& actions, const ActionMap::Action& self,
                  T value, Member member, T none) {
    // Any number of actions may be unbound at once, so the unbound value never counts as taken.
    if (value == none) return false;
    for (const ActionMap::Action& other : actions) {
        // The search stops at the action itself, compared by address, so `self` must be an element
        // of `actions` and not a copy.
        if (&other == &self) return false;
        if (other.*member == value && ActionMap::Clash(self, other)) return true;
    }
    return false;
}

// Reads one saved binding (key or pad) as it stands; clashes are settled afterwards.
template <class T, class Member, class Parse, class Text>
void ReadBinding(ActionMap::Action& action, const std::string& prefKey, Member member, Parse parse,
                 Text text) {
    // With no saved preference the member keeps what it holds, which is the default because Load
    // resets first.
    if (!Prefs::HasKey(prefKey)) return;
    const std::string saved = Prefs::GetString(prefKey);
    if (const std::optional<T> value = parse(saved)) {
        action.*member = *value;
        return;
    }
    Log::Warning("controls: preference " + prefKey + " names no input ('" + saved + "'); using " +
                 text(action.*member));
}

// A later action that holds an earlier one's input goes back to its default, or to nothing
// when that is taken too.
template <class T, class Member, class Text>
void SettleClashes(std::vector<ActionMap::Action>& actions, const char* prefix, Member member,
                   T ActionMap::Action::*defaultMember, T none, Text text) {
    // Walking from the front means every action before the current one is already final. Falling
    // back to a default may take an input a later action holds; that one is then caught in its own
    // turn. If A and B are both saved on F, B's default is G and C is saved on G, then B moves to
    // G and C falls back to its own default.
    for (ActionMap::Action& action : actions) {
        if (!TakenEarlier(actions, action, action.*member, member, none)) continue;
        // Kept for the warning, since the member is overwritten next.
        const T wanted = action.*member;
        action.*member = action.*defaultMember;
        if (TakenEarlier(actions, action, action.*member, member, none)) action.*member = none;
        Log::Warning("controls: preference " + std::string(prefix) + action.name + " gives " +
                     text(wanted) + " to a second action; " + action.name + " keeps " +
                     text(action.*member));
    }
}

}  // namespace

ActionMap::ActionMap(std::vector<Action> actions) : actions_(std::move(actions)) {
    ResetToDefaults();
}

bool ActionMap::Clash(const Action& a, const Action& b) {
    return a.context == b.context || a.context == Context::Always || b.context == Context::Always;
}

void ActionMap::ResetToDefaults() {
    for (Action& action : actions_) {
        action.key = action.defaultKey;
        action.pad = action.defaultPad;
    }
}

void ActionMap::Load() {
    ResetToDefaults();
    for (Action& action : actions_) {
        ReadBinding<KeyCode>(action, kKeyPrefix + action.name, &Action::key, ParseKeyText, KeyText);
        ReadBinding<GamepadButton>(action, kPadPrefix + action.name, &Action::pad, ParsePadText,
                                   PadText);
    }
    // Keys and pads are settled apart: a clash over a key leaves the pad binding of the same
    // action untouched.
    SettleClashes(actions_, kKeyPrefix, &Action::key, &Action::defaultKey, KeyCode::None, KeyText);
    SettleClashes(actions_, kPadPrefix, &Action::pad, &Action::defaultPad, GamepadButton::Count,
                  PadText);
}

void ActionMap::Save() const {
    for (const Action& action : actions_) {
        Prefs::SetString(kKeyPrefix + action.name, KeyText(action.key));
        Prefs::SetString(kPadPrefix + action.name, PadText(action.pad));
    }
    // Flushed once, after all bindings are set.
    Prefs::Save();
}

// Gives `value` to the named action and hands its old input to the clashing action that held it.
// With Jump on Space and Use on E in one context, rebinding Use to Space puts Jump on E and
// returns "Jump". The result is empty when nobody gave anything up or the name is unknown.
template <class Input, class Member>
std::string ActionMap::Rebind(std::string_view name, Input value, Member member, Input none) {
    Action* action = FindMutable(name);
    if (!action) {
        Log::Warning("controls: there is no action '" + std::string(name) + "' to rebind");
        return {};
    }
    const Input old = action->*member;
    std::string gaveUp;
    // Unbinding skips the swap; otherwise clashing actions that are already unbound would match
    // and be handed the old input.
    if (value != none) {
        for (Action& other : actions_) {
            // Actions in contexts that cannot clash keep the same input undisturbed.
            if (&other == action || other.*member != value || !Clash(*action, other)) continue;
            other.*member = old;
            gaveUp = other.name;
        }
    }
    action->*member = value;
    return gaveUp;
}

std::string ActionMap::RebindKey(std::string_view action, KeyCode key) {
    return Rebind(action, key, &Action::key, KeyCode::None);
}

std::string ActionMap::RebindPad(std::string_view action, GamepadButton pad) {
    return Rebind(action, pad, &Action::pad, GamepadButton::Count);
}

// Names match exactly, and the first match wins if a name occurs twice. The pointer refers into
// the action list.
const ActionMap::Action* ActionMap::Find(std::string_view name) const {
    for (const Action& action : actions_)
        if (action.name == name) return &action;
    return nullptr;
}

ActionMap::Action* ActionMap::FindMutable(std::string_view name) {
    // Casting const away is sound because this non-const method reaches its own non-const list.
    return const_cast<Action*>(Find(name));
}

KeyCode ActionMap::Key(std::string_view action) const {
    const Action* a = Find(action);
    return a ? a->key : KeyCode::None;
}

GamepadButton ActionMap::Pad(std::string_view action) const {
    const Action* a = Find(action);
    return a ? a->pad : GamepadButton::Count;
}

bool ActionMap::Down(std::string_view action) const {
    const Action* a = Find(action);
    if (!a) return false;
    // Either input is enough. Unbound ones are skipped, so the placeholder values never reach
    // Input.
    return (a->key != KeyCode::None && Input::GetKeyDown(a->key)) ||
           (a->pad != GamepadButton::Count && Input::GetGamepadButtonDown(a->pad));
}

bool ActionMap::Held(std::string_view action) const {
    const Action* a = Find(action);
    if (!a) return false;
    return (a->key != KeyCode::None && Input::GetKey(a->key)) ||
           (a->pad != GamepadButton::Count && Input::GetGamepadButton(a->pad));
}

// True when either input reports its release, even if the other one is still held.
bool ActionMap::Up(std::string_view action) const {
    const Action* a = Find(action);
    if (!a) return false;
    return (a->key != KeyCode::None && Input::GetKeyUp(a->key)) ||
           (a->pad != GamepadButton::Count && Input::GetGamepadButtonUp(a->pad));
}

}  // namespace engine
