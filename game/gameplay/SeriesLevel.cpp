/*
 * Registers the level's start places, objectives, statement, time limit and reward by name for
 * scene data to fill; the level has no behaviour here.
 */
#include "game/gameplay/SeriesLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflection/Reflect.h"

HT_REFLECT(SeriesLevel, engine::Component) {
    using L = SeriesLevel;
    type.Field("PlayerPosition", &L::PlayerPosition);
    type.Field("TpsPosition", &L::TpsPosition);
    type.Field("LevelObjective", &L::LevelObjective);
    type.Field("LevelStatment", &L::LevelStatment);
    type.Field("Times", &L::Times);
    type.Field("LevelReward", &L::LevelReward);
}
