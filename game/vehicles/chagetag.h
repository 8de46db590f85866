#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

// A look-alike's swap zone: it takes its tag when it becomes active, and when the walking
// player steps in it tells the level manager (a character look-alike) or the dog (a dog
// look-alike) which number the change button will swap to. The look-alike is the zone's
// parent object.
class chagetag : public engine::Component {
  public:
    std::string Tag = "CarTrigger";
    bool IsuseForTps = false;
    bool UseForAnimal = false;
    int playerId = 0;

    static constexpr const char* kPlayerTag = "Player";

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
