/*
 * Each time the object is enabled, picks one of three lists from the stored mode, hides the listed
 * objects outside it and shows those inside. Free mode is tested first, so the stored level mode
 * counts only outside it.
 */
#include "game/gameplay/ModeObjects.h"

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"

HT_REFLECT(ModeObjects, engine::Component) {
    type.Field("freeMode", &ModeObjects::freeMode);
    type.Field("levelModeZero", &ModeObjects::levelModeZero);
    type.Field("otherLevelModes", &ModeObjects::otherLevelModes);
}

namespace {

// Compares addresses, so one object entered in two lists is recognised as the same.
bool Listed(const std::vector<engine::GameObject*>& list, const engine::GameObject* object) {
    for (const engine::GameObject* listed : list)
        if (listed == object) return true;
    return false;
}

}  // namespace

void ModeObjects::OnEnable() {
    const bool free = PrefsManager::IsFreeMode();
    const bool levelZero = !free && PrefsManager::GetLevelMode() == 0;
    // Any level mode other than 0 falls through to otherLevelModes.
    const std::vector<engine::GameObject*>& shown =
        free ? freeMode : (levelZero ? levelModeZero : otherLevelModes);
    // Hide first, so an object in both the shown list and another is never switched twice.
    for (const auto* list : {&freeMode, &levelModeZero, &otherLevelModes}) {
        for (engine::GameObject* object : *list)
            if (object && !Listed(shown, object)) object->SetActive(false);
    }
    for (engine::GameObject* object : shown)
        if (object) object->SetActive(true);
}
