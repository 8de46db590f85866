/*
 * Turns a drag around the wheel's centre into an angle and eases it back to zero once nothing
 * holds it. Update finds one pointer, decides whether it grabs, keeps or drops the wheel, then
 * rotates the object. Hold suspends the return until Release, though a drag can still move the
 * angle meanwhile.
 */
#include "packages/vehicle/CarSteeringWheel.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/RectTransform.h"

using engine::Mathf;

void CarSteeringWheel::Hold(float angleDegrees) {
    scripted_ = true;
    angle_ = Mathf::Clamp(angleDegrees, -maxWheelAngle, maxWheelAngle);
}

void CarSteeringWheel::Release() {
    scripted_ = false;
}

void CarSteeringWheel::OnDisable() {
    angle_ = 0.0f;
    pointerHeld_ = scripted_ = false;
}

bool CarSteeringWheel::FindPointer(engine::Vector2& position, bool& began) const {
    // The first touch that is not ending wins; the mouse counts only when there is none.
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            continue;
        position = touch.position;
        began = touch.phase == engine::TouchPhase::Began;
        return true;
    }
    if (engine::Input::GetMouseButton(0)) {
        position = engine::Input::mousePosition();
        began = engine::Input::GetMouseButtonDown(0);
        return true;
    }
    return false;
}

void CarSteeringWheel::Turn(engine::Vector2 pointer) {
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    engine::Vector2 centre = rect->ScreenRect().center();
    // Screen y points up, so clockwise (to the right) is a falling atan2 angle.
    float pointerAngle = -std::atan2(pointer.y - centre.y, pointer.x - centre.x) * Mathf::Rad2Deg;
    // Adding differences keeps the wheel from jumping when grabbed. DeltaAngle takes the short way
    // round, so going from 179 to -179 adds 2 degrees, not -358.
    if (pointerHeld_)
        angle_ = Mathf::Clamp(angle_ + Mathf::DeltaAngle(lastPointerAngle_, pointerAngle),
                              -maxWheelAngle, maxWheelAngle);
    lastPointerAngle_ = pointerAngle;
}

void CarSteeringWheel::Update() {
    engine::Vector2 pointer;
    bool began = false;
    bool found = FindPointer(pointer, began);
    auto* rect = GetComponent<engine::RectTransform>();
    if (found && began && rect && rect->ScreenRect().Contains(pointer)) {
        // Clearing the flag makes this Turn only record the starting angle. Later frames turn the
        // wheel, even with the pointer outside the rectangle.
        pointerHeld_ = false;
        Turn(pointer);
        pointerHeld_ = true;
    } else if (found && pointerHeld_) {
        Turn(pointer);
    } else {
        pointerHeld_ = false;
    }
    // At 720 degrees per second, full lock at 270 takes 0.375 s to centre; unscaled time ignores
    // the game's time scale.
    if (!pointerHeld_ && !scripted_)
        angle_ = Mathf::MoveTowards(angle_, 0.0f, returnSpeed * engine::Time::unscaledDeltaTime());
    transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, -angle_));
}

HT_REFLECT(CarSteeringWheel, engine::Component) {
    type.Field("maxWheelAngle", &CarSteeringWheel::maxWheelAngle);
    type.Field("returnSpeed", &CarSteeringWheel::returnSpeed);
    type.Method("Hold", &CarSteeringWheel::Hold);
    type.Method("Release", &CarSteeringWheel::Release);
}
