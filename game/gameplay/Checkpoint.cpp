#include "game/gameplay/Checkpoint.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/CheckpointEffect.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_LevelManager.h"

HT_REFLECT(Checkpoint, engine::Component) {}

void Checkpoint::Event::Add(const void* key, std::function<void()> handler) {
    handlers_.emplace_back(key, std::move(handler));
}

void Checkpoint::Event::Remove(const void* key) {
    std::erase_if(handlers_, [key](const auto& entry) { return entry.first == key; });
}

void Checkpoint::Event::Invoke() const {
    // The controller's handler moves the chain on and so unsubscribes from this checkpoint.
    const auto handlers = handlers_;
    for (const auto& entry : handlers) entry.second();
}

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other) || CheckpointActivated.empty()) return;
    CheckpointActivated.Invoke();
    PlayCheckpointSound();
    if (auto* effect = GetComponent<CheckpointEffect>()) effect->PlayerMe();
}

bool Checkpoint::IsPlayer(const engine::Collider& other) {
    // A car's chassis collider may sit below the body that carries the player's tag.
    if (other.gameObject().CompareTag(kPlayerTag)) return true;
    const engine::Rigidbody* body = other.attachedRigidbody();
    if (body && body->gameObject().CompareTag(kPlayerTag)) return true;
    // The car keeps its own tag while the player drives it: it is the player's body then.
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    if (!game || game->TpsStatus != PlayerStatus::CarDriving || !game->CurrentCar) return false;
    const engine::GameObject& mover = body ? body->gameObject() : other.gameObject();
    return &mover == game->CurrentCar;
}

void Checkpoint::PlayCheckpointSound() {
    ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level) return;
    if (auto* sound = level->GetComponent<engine::AudioSource>()) sound->Play();
}
