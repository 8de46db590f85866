#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// One checkpoint of a chain. Its trigger counts the player passing through, but only while a
// chain has made it the current one (a handler is registered): then it calls the handlers,
// plays the checkpoint sound on the level manager's object and the burst of the
// CheckpointEffect on its own object. Its first child is the point the map route aims at.
class Checkpoint : public engine::Component {
  public:
    // Parameterless callbacks, each added and removed by the key of whoever added it.
    class Event {
      public:
        void Add(const void* key, std::function<void()> handler);
        void Remove(const void* key);
        bool empty() const { return handlers_.empty(); }
        // Calls every handler registered now; a handler may add or remove handlers meanwhile.
        void Invoke() const;

      private:
        std::vector<std::pair<const void*, std::function<void()>>> handlers_;
    };

    static constexpr const char* kPlayerTag = "Player";

    Event CheckpointActivated;

    void OnTriggerEnter(engine::Collider& other) override;
    // The collider is the player's: tagged so, a part of a body tagged so, or a part of the car
    // the player drives.
    static bool IsPlayer(const engine::Collider& other);

  private:
    static void PlayCheckpointSound();
};
