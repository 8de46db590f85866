/*
 * Moves the camera vertically from the arrow keys, then switches the water effect by the height
 * just reached, so both agree within the frame.
 */
#include "game/cameras/CameraController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/reflection/Reflect.h"
#include "game/cameras/WaterCamera.h"

HT_REFLECT(CameraController, engine::Component) {
    using M = CameraController;
    type.Field("speed", &M::speed);
    type.Field("minHeight", &M::minHeight);
    type.Field("waterCamera", &M::waterCamera);
}

void CameraController::Update() {
    using engine::Input;
    using engine::KeyCode;
    // Both keys held cancel out to 0.
    const float held = (Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f) -
                       (Input::GetKey(KeyCode::DownArrow) ? 1.0f : 0.0f);
    transform().Translate(engine::Vector3::Up() * held * speed * engine::Time::deltaTime(),
                          engine::Space::World);
    // At exactly minHeight the effect is off, and without a waterCamera the movement still works.
    if (waterCamera) waterCamera->effectActive = transform().position().y < minHeight;
}
