/*
 * Decides whether a widget may be operated and passes new values to scene calls. IsInteractable
 * rests on WhyNotInteractable, so the yes-or-no answer and the explanation cannot disagree.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "engine/reflection/TypeInfo.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

std::string Selectable::WhyNotInteractable() const {
    const std::string what = "the " + Type().name + " of " + gameObject().Path();
    if (!gameObject().activeInHierarchy()) return gameObject().Path() + " is inactive";
    if (!enabled()) return what + " is disabled";
    if (!interactable) return what + " is not interactable";
    if (!CanvasGroup::InteractableAt(gameObject()))
        return "a CanvasGroup above " + gameObject().Path() + " is not interactable";
    return {};
}

void Selectable::InvokeWithValue(const CallList& events, const Value& value) {
    // Filled in on a copy: writing into the stored list would make the value look like the call's
    // own argument, and the next change would send the old one again.
    CallList withValues = events;
    for (MethodCall& call : withValues.calls) {
        if (!call.argument.IsNone() || !call.target) continue;
        const MethodInfo* method = call.target->Type().FindMethod(call.method);
        if (method && method->arg != ArgKind::None) call.argument = value;
    }
    withValues.Invoke();
}

HT_REFLECT(Selectable, Component) {
    type.Abstract();
    type.Field("interactable", &Selectable::interactable);
}

}  // namespace engine
