#pragma once

#include <functional>
#include <vector>

#include "engine/reflection/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. A tap flips it; every change of isOn notifies once: scene calls without
// an argument of their own receive the new state, code listeners get it as a bool.
class Toggle : public Selectable {
  public:
    CallList onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void AddValueListener(std::function<void(bool)> listener);

    void OnTap(Vector2) override { SetIsOn(!isOn_); }

  private:
    friend struct ToggleFields;
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> valueListeners_;
};

}  // namespace engine
