/*
 * Follows one pointer, a finger or the mouse, from press to release and publishes it as a two-axis
 * value. Update captures a pointer when none is held, looks up its position and passes it to Drag,
 * which makes a stick deflection or, as a touch pad, the movement since the last frame. When the
 * pointer is gone, Release centres the knob and zeroes the axes.
 */
#include "packages/joystick/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using engine::Input;
using engine::Mathf;
using engine::TouchPhase;
using engine::Vector2;

void VirtualJoystick::Start() {
    // The resting place must be stored before the knob first moves. PlaceKnob does the same, as it
    // may run before Start.
    if (knob && !knobRestKnown_) {
        knobRest_ = knob->anchoredPosition;
        knobRestKnown_ = true;
    }
}

void VirtualJoystick::OnEnable() {
    // Readers may look the axes up before the first touch.
    Publish(Vector2::Zero());
}

void VirtualJoystick::OnDisable() {
    // No Update follows to end the drag, so without this the axes would keep their last value.
    Release();
}

void VirtualJoystick::Release() {
    // A finger still down does not take hold again, since a drag begins only with a new press.
    pointer_ = kNoPointer;
    PlaceKnob(Vector2::Zero());
    Publish(Vector2::Zero());
}

void VirtualJoystick::Update() {
    if (!background_) background_ = GetComponent<engine::RectTransform>();
    // Inside and CanvasOffset use the background unchecked, so nothing may go past here without
    // it.
    if (!background_) return;
    // A press that begins a drag continues below, so the stick answers in the same frame.
    if (!dragging() && !TryBeginDrag()) return;
    Vector2 point;
    if (!PointerPosition(point)) {
        Release();
        return;
    }
    Drag(point);
}

bool VirtualJoystick::TryBeginDrag() {
    if (!engine::Canvas::IsShown(gameObject())) return false;
    for (int i = 0; i < Input::touchCount(); ++i) {
        engine::Touch touch = Input::GetTouch(i);
        // Only a touch that begins inside counts; a finger sliding in from elsewhere is ignored.
        if (touch.phase != TouchPhase::Began || !Inside(touch.position)) continue;
        pointer_ = touch.fingerId;
        // Starting from the press point keeps the touch pad's first movement from being a jump.
        lastPoint_ = touch.position;
        return true;
    }
    if (acceptMouse && Input::GetMouseButtonDown(0) && Inside(Input::mousePosition())) {
        pointer_ = kMousePointer;
        lastPoint_ = Input::mousePosition();
        return true;
    }
    return false;
}

bool VirtualJoystick::PointerPosition(Vector2& position) const {
    if (pointer_ == kMousePointer) {
        position = Input::mousePosition();
        return Input::GetMouseButton(0);
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        engine::Touch touch = Input::GetTouch(i);
        // The finger is found by its id, as its index may change when other fingers lift.
        if (touch.fingerId != pointer_) continue;
        position = touch.position;
        return touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
    }
    // A finger missing from the list counts as released.
    return false;
}

bool VirtualJoystick::Inside(Vector2 screenPoint) const {
    return background_->ScreenRect().Contains(screenPoint);
}

Vector2 VirtualJoystick::CanvasOffset(Vector2 screenPoint) const {
    Vector2 middle = background_->ScreenRect().center();
    float scale = engine::RectTransform::ScaleAt(gameObject());
    // Turns screen distance into canvas units: at a scale of 2, 100 pixels are 50 units. A scale
    // of zero or less is taken as 1 to avoid a bad division.
    return (screenPoint - middle) / (scale > 0.0f ? scale : 1.0f);
}

// Falls back from the set radius to half the background's width, then to 1, so that the result is
// always a positive divisor.
float VirtualJoystick::Radius() const {
    if (radius > 0.0f) return radius;
    float half = background_ ? background_->sizeDelta.x * 0.5f : 0.0f;
    return half > 0.0f ? half : 1.0f;
}

Vector2 VirtualJoystick::StickValue(Vector2 offset) const {
    Vector2 normalised = offset / Radius();
    float length = normalised.magnitude();
    // The cap of 0.99 keeps 1 - zone above zero in the division below.
    float zone = Mathf::Clamp(deadZone, 0.0f, 0.99f);
    if (length <= zone) return Vector2::Zero();
    // Output starts from 0 at the edge of the dead zone instead of leaping: with a zone of 0.2, a
    // length of 0.6 gives 0.4 / 0.8 = 0.5. The length exceeds the zone here, so dividing by it is
    // fine.
    float rescaled = (Mathf::Min(length, 1.0f) - zone) / (1.0f - zone);
    return normalised * (rescaled / length);
}

void VirtualJoystick::Drag(Vector2 screenPoint) {
    float scale = engine::RectTransform::ScaleAt(gameObject());
    if (touchPad) {
        // Movement is per frame, so a finger held still publishes zero.
        Vector2 moved = (screenPoint - lastPoint_) / (scale > 0.0f ? scale : 1.0f);
        lastPoint_ = screenPoint;
        Publish(moved * touchPadSensitivity);
        return;
    }
    // Clamping first keeps the knob on the rim: with a radius of 100, a pull of 150 to the right
    // places it at 100 and publishes 1.
    Vector2 offset = Vector2::ClampMagnitude(CanvasOffset(screenPoint), Radius());
    PlaceKnob(offset);
    Publish(StickValue(offset));
}

void VirtualJoystick::Publish(Vector2 value) {
    value_ = value;
    // A direction without an axis name is still readable through value_.
    if (!horizontalAxis.empty()) Input::SetVirtualAxis(horizontalAxis, value.x);
    if (!verticalAxis.empty()) Input::SetVirtualAxis(verticalAxis, value.y);
}

void VirtualJoystick::PlaceKnob(Vector2 offset) {
    if (!knob || touchPad) return;
    if (!knobRestKnown_) {
        knobRest_ = knob->anchoredPosition;
        knobRestKnown_ = true;
    }
    // Measured from the resting place and not from the current position, so the knob cannot drift.
    knob->anchoredPosition = knobRest_ + offset;
}

HT_REFLECT(VirtualJoystick, engine::Component) {
    type.Field("knob", &VirtualJoystick::knob);
    type.Field("radius", &VirtualJoystick::radius);
    type.Field("deadZone", &VirtualJoystick::deadZone);
    type.Field("horizontalAxis", &VirtualJoystick::horizontalAxis);
    type.Field("verticalAxis", &VirtualJoystick::verticalAxis);
    type.Field("touchPad", &VirtualJoystick::touchPad);
    type.Field("touchPadSensitivity", &VirtualJoystick::touchPadSensitivity);
    type.Field("acceptMouse", &VirtualJoystick::acceptMouse);
    type.Method("Release", &VirtualJoystick::Release);
}
