#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and locks a whole UI subtree. Enabled groups on an object and its ancestors combine:
// alphas multiply, and any one group that is not interactable, or does not block raycasts,
// stops the widgets below from taking taps. A group with ignoreParentGroups ends the walk.
class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;  // read clamped to [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine
