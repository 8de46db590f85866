#pragma once

#include "engine/core/Component.h"

// On the walking character: the zones it stands in decide which HUD buttons show. A car's
// handle zone shows the get-in button and makes that car the current one (it stays current
// after the player walks off); look-alike zones show the change buttons; a mission point shows
// the mission offer.
class TpsTriger : public engine::Component {
  public:
    static constexpr const char* kPlayerChangeTag = "PlayerChange";
    static constexpr const char* kAnimalChangeTag = "AnimalChange";
    static constexpr const char* kCarHandleTag = "Carhandle";
    static constexpr const char* kCheckpointTag = "Checkpoint";

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    void StandAtCar(engine::Collider& handle);
};
