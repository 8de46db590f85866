#pragma once

#include "engine/core/Component.h"

// An on-screen pedal or button that counts while it is held: by a finger or the mouse over
// its rectangle (RectTransform), or by Press/Release from scripts and scene calls.
class CarControlButton : public engine::Component {
  public:
    bool IsPressed() const;
    void Press() { scripted_ = true; }
    void Release() { scripted_ = false; }

  private:
    bool PointerOver() const;

    bool scripted_ = false;
};
