#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflection/CallList.h"

namespace engine {

// A single-line text entry.
class InputField : public Component {
  public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    CallList onEndEdit;

    // What typing does: keeps to the limit, then tells the listeners.
    void SetTextFromUser(const std::string& value);
};

}  // namespace engine
