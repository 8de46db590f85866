/*
 * Restarts the count and fetches the statement on each enabling, then lowers the count every
 * frame. The statement is not read again until the next enabling.
 */
#include "game/gameplay/CounDownFormission.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"

HT_REFLECT(CounDownFormission, engine::Component) {
    using C = CounDownFormission;
    type.Field("currentime", &C::currentime);
    type.Field("startingtime", &C::startingtime);
    type.Field("countdountext", &C::countdountext);
    type.Field("MissionStament", &C::MissionStament);
}

void CounDownFormission::OnEnable() {
    currentime = startingtime;
    if (MissionStament) MissionStament->text = GetCurrentMissionStatmentk();
}

void CounDownFormission::Update() {
    // From 7 the count reaches 0 after 0.7 s of game time.
    currentime -= engine::Time::deltaTime() * kCountSpeed;
    if (countdountext) countdountext->text = CountdownText(currentime);
    // Without this the count would fall for as long as the panel shows. At 0.016 s a frame, each
    // later frame reaches -0.16, which still rounds to 0.
    if (currentime <= 0.0f) currentime = 0.0f;
}

std::string CounDownFormission::GetCurrentMissionStatmentk() const {
    const ZVK_LevelManager* level = ZVK_LevelManager::instace;
    if (!level || !level->zvkOpenWorldManager) return {};
    return level->zvkOpenWorldManager->GetCurrentMissionStatmentk();
}

std::string CounDownFormission::CountdownText(float value) {
    // Halves away from zero; an integer has no "-0" for a value just below zero.
    const long whole = std::lround(value);
    // 6.5 reads as 7, 6.4 as 6.
    return "Auto Accept in (" + std::to_string(whole) + ") Sec";
}
