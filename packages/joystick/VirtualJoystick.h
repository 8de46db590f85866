#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class RectTransform;
}  // namespace engine

// An on-screen stick on a UI object with a RectTransform (the background), with its knob as a
// child. A finger or the left mouse button pressed inside the background drags the knob,
// which follows within `radius` of the middle; the offset over the radius, zero inside the
// dead zone and rescaled beyond it so the rim still reads 1, goes out every frame as the
// virtual input axes horizontalAxis and verticalAxis. Letting go puts the knob back and the
// axes to 0. Disabling the stick lets go too.
//
// As a touch pad (a look area) it publishes the drag's movement of each frame instead, times
// touchPadSensitivity, and the knob, if any, stays put.
class VirtualJoystick : public engine::Component {
  public:
    engine::RectTransform* knob = nullptr;
    float radius = 0.0f;    // canvas units; half the background's width when 0
    float deadZone = 0.1f;  // share of the radius that reads as rest
    std::string horizontalAxis = "HorizontalJoystick";
    std::string verticalAxis = "VerticalJoystick";
    bool touchPad = false;
    float touchPadSensitivity = 0.1f;  // axis units per canvas unit moved in a frame
    bool acceptMouse = true;

    // What the axes say now, each in [-1, 1] for a stick.
    engine::Vector2 value() const { return value_; }
    bool dragging() const { return pointer_ != kNoPointer; }
    // Ends any drag: knob back to rest, axes to 0.
    void Release();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    static constexpr int kNoPointer = -2;
    static constexpr int kMousePointer = -1;  // fingers use their own ids, from 0

    bool TryBeginDrag();
    // Where the dragging pointer is now; false once it has let go.
    bool PointerPosition(engine::Vector2& position) const;
    bool Inside(engine::Vector2 screenPoint) const;
    engine::Vector2 CanvasOffset(engine::Vector2 screenPoint) const;
    float Radius() const;
    engine::Vector2 StickValue(engine::Vector2 offset) const;
    void Drag(engine::Vector2 screenPoint);
    void Publish(engine::Vector2 value);
    void PlaceKnob(engine::Vector2 offset);

    engine::RectTransform* background_ = nullptr;
    int pointer_ = kNoPointer;
    engine::Vector2 lastPoint_;
    engine::Vector2 value_;
    engine::Vector2 knobRest_;
    bool knobRestKnown_ = false;
};
