/*
 * Keeps an on/off state and reports changes, scene calls first and code listeners after them.
 * Setting the state it already has reports nothing.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflection/Reflect.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored before notifying, so a handler reading isOn sees the new state and one setting it
    // again ends at the check above.
    isOn_ = on;
    InvokeWithValue(onValueChanged, Value(on));
    auto listeners = valueListeners_;  // a listener may add others
    for (const auto& listener : listeners) listener(on);
}

void Toggle::AddValueListener(std::function<void(bool)> listener) {
    valueListeners_.push_back(std::move(listener));
}

// Scene data writes the state directly, without notifying.
struct ToggleFields {
    static constexpr auto isOn = &Toggle::isOn_;
};

HT_REFLECT(Toggle, Selectable) {
    type.Field("isOn", ToggleFields::isOn);
    type.Field("onValueChanged", &Toggle::onValueChanged);
    type.Method("SetIsOn", &Toggle::SetIsOn);
    type.Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

}  // namespace engine
