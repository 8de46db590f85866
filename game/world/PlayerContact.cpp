/*
 * Decides whether a collider is the player by checking tags first, then whether its body is the
 * driven car.
 */
#include "game/world/PlayerContact.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PlayerStatus.h"
#include "game/gameplay/ZVK_GameManager.h"

bool PlayerContact::HasTag(const engine::Collider& collider, std::string_view tag) {
    if (collider.gameObject().CompareTag(tag)) return true;
    // Untagged child colliders still match through the object that holds their body.
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body && body->gameObject().CompareTag(tag);
}

bool PlayerContact::IsPlayer(const engine::Collider& collider) {
    if (HasTag(collider, kPlayerTag)) return true;
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    // CurrentCar can be set while the player is not driving, so the status is tested too; a parked
    // car does not count.
    if (!game || game->TpsStatus != PlayerStatus::CarDriving || !game->CurrentCar) return false;
    const engine::Rigidbody* body = collider.attachedRigidbody();
    return body && &body->gameObject() == game->CurrentCar;
}
