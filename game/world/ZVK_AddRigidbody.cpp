/*
 * Start records the resting pose; a knock adds a body and starts two timers, one that removes the
 * body and one that waits for the prop to go unseen and restores the pose. Having a Rigidbody is
 * what marks the prop as knocked, so further contacts are ignored until it is gone.
 */
#include "game/world/ZVK_AddRigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Handheld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/world/PlayerContact.h"

HT_REFLECT(ZVK_AddRigidbody, engine::Component) {
    type.Field("pos", &ZVK_AddRigidbody::pos);
    type.Field("trig", &ZVK_AddRigidbody::trig);
    type.Method("RemoveBody", &ZVK_AddRigidbody::RemoveBody);
}

void ZVK_AddRigidbody::Start() {
    pos = transform().position();
    rot = transform().rotation();
    rend = GetComponentInChildren<engine::Renderer>();
}

bool ZVK_AddRigidbody::Knocks(const engine::Collider& other) {
    return PlayerContact::HasTag(other, "Player") || PlayerContact::HasTag(other, "Vehicle") ||
           PlayerContact::HasTag(other, "AiCar");
}

void ZVK_AddRigidbody::OnTriggerEnter(engine::Collider& other) {
    if (!Knocks(other) || GetComponent<engine::Rigidbody>()) return;
    gameObject().AddComponent<engine::Rigidbody>().mass = kMass;
    Invoke("RemoveBody", kBodySeconds);
    StartCoroutine(ResetWhenUnseen());
    engine::Handheld::Vibrate();
    trig = true;
}

// Does nothing when the body is already gone, so the timer and the reset can both call it.
void ZVK_AddRigidbody::RemoveBody() {
    if (auto* body = GetComponent<engine::Rigidbody>()) world().Destroy(*body);
}

engine::Routine ZVK_AddRigidbody::ResetWhenUnseen() {
    // Waits before the first test, so the pose is checked at 3 s, 6 s and so on. A prop without a
    // renderer resets at the first check.
    do {
        co_await engine::WaitForSeconds{kCheckSeconds};
    } while (rend && rend->isVisible());
    // The first check comes before the five-second removal, so the body may still be there and
    // would go on moving the restored prop.
    RemoveBody();
    transform().SetPositionAndRotation(pos, rot);
    trig = false;
}
