#include "engine/ui/Button.h"

#include "engine/reflection/Reflect.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

HT_REFLECT(Button, Component) {
    type.Field("interactable", &Button::interactable);
    type.Field("onClick", &Button::onClick);
    type.Method("Click", &Button::Click);
}

}  // namespace engine
