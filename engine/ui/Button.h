#pragma once

#include "engine/reflection/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: a click runs its calls while it is interactable (see Selectable).
class Button : public Selectable {
  public:
    CallList onClick;

    // Returns whether the click was taken.
    bool Click();
    void OnTap(Vector2) override { Click(); }
};

}  // namespace engine
