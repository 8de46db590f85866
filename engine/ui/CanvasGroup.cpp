/*
 * Answers how the canvas groups on an object and its ancestors affect its alpha, interaction and
 * raycasts. The three queries pass a visitor to one shared upward walk and start from a neutral
 * value, so an object without enabled groups is opaque, interactable and blocks raycasts.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"

namespace engine {

namespace {
// Calls `visit` for each enabled group from `object` upwards, stopping after a group that
// ignores its parents or when `visit` returns false.
template <class Visit>
void ForEachGroupAbove(const GameObject& object, Visit&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Only noted here, so the remaining groups on this same object still count before the
            // walk ends.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) {
        alpha *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool allowed = true;
    // The assignment doubles as the visitor's result: the first false is kept and ends the walk,
    // so no later group can overwrite it.
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroupAbove(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
    return blocks;
}

HT_REFLECT(CanvasGroup, Component) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
