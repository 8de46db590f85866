/*
 * Runs a button's onClick calls when it is clicked while interactable, and registers its fields
 * and Click for reflection.
 */
#include "engine/ui/Button.h"

#include "engine/reflection/Reflect.h"

namespace engine {

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

HT_REFLECT(Button, Selectable) {
    type.Field("onClick", &Button::onClick);
    type.Field("noHandler", &Button::noHandler);
    type.Method("Click", &Button::Click);
}

}  // namespace engine
