#pragma once

#include <string>

#include "engine/reflection/CallList.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A single-line text entry. A tap gives it the focus.
class InputField : public Selectable {
  public:
    std::string text;
    int characterLimit = 0;  // 0: no limit
    CallList onEndEdit;

    // What typing does: keeps to the limit, then tells the listeners. Ignored while the
    // field is not interactable.
    void SetTextFromUser(const std::string& value);
    bool isFocused() const { return focused_; }
    void OnTap(Vector2) override { focused_ = true; }
    void OnDisable() override { focused_ = false; }

  private:
    bool focused_ = false;
};

}  // namespace engine
