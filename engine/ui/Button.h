#pragma once

#include "engine/core/Component.h"
#include "engine/reflection/CallList.h"

namespace engine {

// A button: a click runs its calls while it is interactable, active and enabled.
class Button : public Component {
  public:
    bool interactable = true;
    CallList onClick;

    // Returns whether the click was taken.
    bool Click();
};

}  // namespace engine
