/*
 * Completes an objective once per enabling: a matching entry sets reached_, which blocks further
 * entries until OnEnable clears it.
 */
#include "game/gameplay/LevelObjectiveZone.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_LevelManager.h"

HT_REFLECT(LevelObjectiveZone, engine::Component) {
    type.Field("tags", &LevelObjectiveZone::tags);
    type.Field("onReached", &LevelObjectiveZone::onReached);
}

void LevelObjectiveZone::OnTriggerEnter(engine::Collider& other) {
    if (reached_) return;
    // A car's chassis collider may sit below the body that carries the car's tag.
    const engine::Rigidbody* body = other.attachedRigidbody();
    const engine::GameObject& owner = body ? body->gameObject() : other.gameObject();
    const bool counts = std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
        // A tag on either object is enough; with an empty `tags` nothing counts.
        return other.gameObject().CompareTag(tag) || owner.CompareTag(tag);
    });
    if (!counts) return;
    if (!onReached.empty()) {
        // Set before the calls, so an entry raised while they run is ignored.
        reached_ = true;
        onReached.Invoke();
    } else if (ZVK_LevelManager::instace) {
        // With neither calls nor a level manager, reached_ stays false and a later entry can still
        // count.
        reached_ = true;
        ZVK_LevelManager::instace->TaskCompleted();
    }
}
