#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflection/CallList.h"
#include "engine/reflection/Value.h"

namespace engine {

// A widget the player can operate (button, toggle, slider, input field).
class Selectable : public Component {
  public:
    bool interactable = true;

    // Interactable, active and enabled, and no canvas group above says otherwise.
    bool IsInteractable() const { return WhyNotInteractable().empty(); }
    // Empty when it would take a tap; otherwise why not, naming the object.
    std::string WhyNotInteractable() const;

    // What a tap does once it has been let through; `screenPoint` is where it landed.
    virtual void OnTap(Vector2 screenPoint) = 0;

  protected:
    // Runs `events`, handing `value` to scene calls that carry no argument of their own
    // but whose method takes one (the widget's new value).
    static void InvokeWithValue(const CallList& events, const Value& value);
};

}  // namespace engine
