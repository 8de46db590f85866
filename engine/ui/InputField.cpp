/*
 * Takes over text the user entered, cut to the limit, and ends the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/reflection/Reflect.h"

namespace engine {

void InputField::SetTextFromUser(const std::string& value) {
    if (!IsInteractable()) return;
    text = characterLimit > 0 && static_cast<int>(value.size()) > characterLimit
               ? value.substr(0, characterLimit)
               : value;
    // Text and focus are both settled before the calls run, so listeners see the finished state.
    focused_ = false;
    onEndEdit.Invoke();
}

HT_REFLECT(InputField, Selectable) {
    type.Field("text", &InputField::text);
    type.Field("characterLimit", &InputField::characterLimit);
    type.Field("onEndEdit", &InputField::onEndEdit);
    type.Method("SetTextFromUser", &InputField::SetTextFromUser);
}

}  // namespace engine
