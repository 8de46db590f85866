#pragma once

#include <string>

#include "engine/reflection/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A button: a click runs its calls while it is interactable (see Selectable).
class Button : public Selectable {
  public:
    CallList onClick;
    // Scene data says here why a button has no handler yet (a feature still to come); the
    // content check accepts a button without onClick only with a reason.
    std::string noHandler;

    // Returns whether the click was taken.
    bool Click();
    void OnTap(Vector2) override { Click(); }
};

}  // namespace engine
