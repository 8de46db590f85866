/*
 * Works out afresh at each call whether an on-screen control is held, from a scripted flag and the
 * current touches and mouse, so no release event has to reach it.
 */
#include "packages/vehicle/CarControlButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/RectTransform.h"

bool CarControlButton::IsPressed() const {
    return isActiveAndEnabled() && (scripted_ || PointerOver());
}

bool CarControlButton::PointerOver() const {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return false;
    engine::Rect area = rect->ScreenRect();
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        // A touch can still be listed when it ends, so the phase decides whether it holds.
        bool down =
            touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled;
        if (down && area.Contains(touch.position)) return true;
    }
    return engine::Input::GetMouseButton(0) && area.Contains(engine::Input::mousePosition());
}

HT_REFLECT(CarControlButton, engine::Component) {
    type.Method("Press", &CarControlButton::Press);
    type.Method("Release", &CarControlButton::Release);
}
