#pragma once

#include <vector>

namespace engine {
class GameObject;
}

// What the starts of missions and levels share: showing and hiding the scene's objects they
// reach through the managers, each skipped when the scene has none.
namespace MissionStartSupport {

void SetShown(engine::GameObject* object, bool shown);
// The countdown's display (ZVK_TimeController::TimerObject), or null.
engine::GameObject* TimerObject();
// The object of the level manager's vehicle camera, or null.
engine::GameObject* VehicleCameraObject();
// The player walks (no game manager counts as walking).
bool PlayerIsWalking();
// Deactivates the traffic spawner's parent of the traffic cars.
void HideTraffic();
// The active objective of `objectives` is done: the complete screen and `reward` coins after
// the last; otherwise every objective hidden and, unless `freemode`, the next one shown
// (a freemode list stays on its number).
void NextObjective(const std::vector<engine::GameObject*>& objectives, int& current, bool freemode,
                   int reward);
// Lets the driven car move again: the mission loading screen leaves its body kinematic.
void ReleaseDrivenCar();

}  // namespace MissionStartSupport
