#pragma once

#include <set>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// Switches the parked cars of the open world on near the player's view and off far from it,
// keeping their motion across the switch. For 3 s after it is enabled the radius is wide
// enough to wake every car once; after that only cars within 150 m stay active.
class CarActivatorManager : public engine::Component {
  public:
    static constexpr float kStartRadius = 5000.0f;
    static constexpr float kWorkingRadius = 150.0f;
    static constexpr float kStartWindowSeconds = 3.0f;

    static inline CarActivatorManager* insctance = nullptr;

    float detectionRadius = 100.0f;
    std::vector<engine::GameObject*> allCars;
    std::set<engine::GameObject*> activeCars;
    bool isWork = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    // Ends the wide start window.
    void againSet();

  private:
    void OpenStartWindow();
    void SwitchOn(engine::GameObject& car);
    void SwitchOff(engine::GameObject& car);
};
