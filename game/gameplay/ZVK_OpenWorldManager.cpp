/*
 * Starts the open world's missions and holds the list they are chosen from. StartMission runs an
 * advert break, then stores the mission number in PrefsManager and tells the UI manager the call
 * was accepted. AcceptMissionformission and GetCurrentMissionStatmentk take no number themselves;
 * they read the stored one, so it has to be set before either is called.
 */
#include "game/gameplay/ZVK_OpenWorldManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/services/AdvertConventions.h"

HT_REFLECT(ZVK_OpenWorldManager, engine::Component) {
    using M = ZVK_OpenWorldManager;
    type.Field("carPostion", &M::carPostion);
    type.Field("TpsPosition", &M::TpsPosition);
    type.Field("AllMission", &M::AllMission);
    type.Field("CurrentMissionProperties", &M::CurrentMissionProperties);
    type.Field("AllMissiontriggers", &M::AllMissiontriggers);
    type.Field("TotalMisson", &M::TotalMisson);
    type.Field("missionon", &M::missionon);
    type.Method("StartMission", &M::StartMission);
    type.Method("AcceptMissionformission", &M::AcceptMissionformission);
}

namespace {
constexpr int kStartMissionReloadMs = 2000;
}

void ZVK_OpenWorldManager::Awake() {
    Instance = this;
}

void ZVK_OpenWorldManager::OnDestroy() {
    // Only the registered manager clears the pointer, so an older one going away does not
    // unregister its successor.
    if (Instance == this) Instance = nullptr;
}

void ZVK_OpenWorldManager::StartMission(int Value) {
    StartCoroutine(StartMissionRoutine(Value));
}

engine::Routine ZVK_OpenWorldManager::StartMissionRoutine(int Value) {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    co_await AdvertConventions::AdvertBreak(ui ? ui->AdBrakepanel : nullptr);
    // Stored before AcceptCall, so that code reading the current mission from then on gets the new
    // number.
    PrefsManager::SetCurrentMission(Value);
    // Looked up again rather than reusing ui, because the UI manager may have gone during the
    // advert break.
    if (ZVK_UiManager::instance) ZVK_UiManager::instance->AcceptCall();
    co_await engine::Delay{kStartMissionReloadMs};
    AdvertConventions::ReloadInterstitial();
}

_LevelProperties_Old* ZVK_OpenWorldManager::MissionAt(int number) const {
    // A negative number, one past the end and an empty slot all end in the warning and a null
    // result, which callers must check.
    if (number >= 0 && number < static_cast<int>(AllMission.size()) && AllMission[number])
        return AllMission[number];
    engine::Log::Warning("Mission " + std::to_string(number) + " is not in " + gameObject().name() +
                         "'s AllMission (" + std::to_string(AllMission.size()) + " missions)");
    return nullptr;
}

void ZVK_OpenWorldManager::AcceptMissionformission() {
    // Switching every mission off first leaves at most one of them active. If the lookup below
    // then fails, none is, and CurrentMissionProperties and missionon keep their earlier values.
    for (_LevelProperties_Old* mission : AllMission)
        if (mission) mission->gameObject().SetActive(false);
    _LevelProperties_Old* mission = MissionAt(PrefsManager::GetCurrentMission());
    if (!mission) return;  // the free world goes on; the warning names the number
    CurrentMissionProperties = mission;
    if (ZVK_UiManager* ui = ZVK_UiManager::instance)
        if (ui->CutScene) ui->CutScene->SetActive(true);
    mission->gameObject().SetActive(true);
    missionon = true;
    // Passes on the mission's own start points, the walker's first and the car's second.
    if (ZVK_LevelManager* level = ZVK_LevelManager::instace)
        level->SetTransform(mission->TpsPosition, mission->PlayerPosition);
}

std::string ZVK_OpenWorldManager::GetCurrentMissionStatmentk() const {
    const _LevelProperties_Old* mission = MissionAt(PrefsManager::GetCurrentMission());
    // An unknown mission gives an empty text, and each such call logs MissionAt's warning.
    return mission ? mission->LevelStatment : std::string();
}
