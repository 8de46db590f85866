/*
 * Start gives each non-null fan its own routine, so one fan's end does not stop the others. The
 * list is read once, while rotateZSpeed is read every frame.
 */
#include "game/world/WindController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(WindController, engine::Component) {
    type.Field("rotateZSpeed", &WindController::rotateZSpeed);
    type.Field("AllFans", &WindController::AllFans);
}

void WindController::Start() {
    for (engine::GameObject* fan : AllFans)
        if (fan) StartCoroutine(Turn(fan));
}

engine::Routine WindController::Turn(engine::GameObject* fan) {
    for (;;) {
        // Tested after every wait, because the fan may be destroyed between frames.
        if (fan->destroyed()) co_return;
        engine::Transform& t = fan->transform();
        const float degrees = rotateZSpeed * engine::Time::deltaTime();
        // Multiplying on the right turns the fan in its own frame, even when tilted. At 100
        // degrees per second, a 0.02 s frame adds 2 degrees.
        t.SetLocalRotation(t.localRotation() * engine::Quaternion::Euler(0.0f, 0.0f, degrees));
        co_await engine::WaitForNextFrame{};
    }
}
