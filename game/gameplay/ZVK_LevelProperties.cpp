/*
 * Keeps a list of objectives and a position in it. Enabling the component shuffles the list when
 * freemode is set, then activates the entry at currentobjective. Nextobjective moves the position
 * on by one and, once that has passed the last entry, asks the UI manager for the complete screen.
 */
#include "game/gameplay/ZVK_LevelProperties.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflection/Reflect.h"
#include "game/gameplay/ZVK_UiManager.h"

HT_REFLECT(ZVK_LevelProperties, engine::Component) {
    using L = ZVK_LevelProperties;
    type.Field("PlayerPosition", &L::PlayerPosition);
    type.Field("LevelObjective", &L::LevelObjective);
    type.Field("DropPosition", &L::DropPosition);
    type.Field("LevelStatment", &L::LevelStatment);
    type.Field("Time", &L::Time);
    type.Field("currentobjective", &L::currentobjective);
    type.Field("freemode", &L::freemode);
    type.Method("Nextobjective", &L::Nextobjective);
}

void ZVK_LevelProperties::OnEnable() {
    if (freemode) ShuffleObjectives();
    if (currentobjective >= 0 && currentobjective < static_cast<int>(LevelObjective.size()))
        if (engine::GameObject* objective = LevelObjective[currentobjective])
            objective->SetActive(true);
}

void ZVK_LevelProperties::ShuffleObjectives() {
    const int count = static_cast<int>(LevelObjective.size());
    // Slot i swaps with one drawn from i onward, so the slots already passed keep the objective
    // they were dealt.
    for (int i = 0; i < count; ++i)
        std::swap(LevelObjective[i], LevelObjective[world().random().Range(i, count)]);
}

void ZVK_LevelProperties::Nextobjective() {
    ++currentobjective;
    if (currentobjective >= static_cast<int>(LevelObjective.size()) && ZVK_UiManager::instance)
        ZVK_UiManager::instance->ShowComplete();
}
