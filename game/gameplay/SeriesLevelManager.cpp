/*
 * Runs one level of the snow or desert series, chosen by the stored preferences. Start picks the
 * series, and StartSeriesLevel finds the level, readies the car, places the player, shows the
 * first objective and starts the countdown. From then on TaskCompleted drives it: calls move
 * currentobjective along the list until it is used up, when Complete pays, stops the countdown and
 * opens the panel. currentLevel stays null while no series level is played, so TaskCompleted and
 * ShowStatement test it first.
 */
#include "game/gameplay/SeriesLevelManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/Reflect.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/SeriesLevel.h"
#include "game/gameplay/ZVK_LevelComlete.h"
#include "game/gameplay/ZVK_LevelManager.h"
#include "game/gameplay/ZVK_TimeController.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/vehicles/VehicleProperties.h"
#include "packages/vehicle/CarController.h"

HT_REFLECT(SeriesLevelManager, engine::Component) {
    using M = SeriesLevelManager;
    type.Field("SnowLevels", &M::SnowLevels);
    type.Field("DesertLevels", &M::DesertLevels);
    type.Field("SnowLook", &M::SnowLook);
    type.Field("DesertLook", &M::DesertLook);
    type.Field("levelComplete", &M::levelComplete);
    type.Field("currentobjective", &M::currentobjective);
    type.Field("completed", &M::completed);
    type.Method("TaskCompleted", &M::TaskCompleted);
}

namespace {

constexpr int kSnowMode = 1;
constexpr int kDesertMode = 2;

void SetActiveIfAny(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Null stands both for an index outside the list and for an empty slot, so callers need a single
// test.
engine::GameObject* At(const std::vector<engine::GameObject*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

// Gets a car ready to drive, as the level manager does with the car it chooses.
void ReadyCar(engine::GameObject& car) {
    car.SetActive(true);
    if (auto* properties = car.GetComponent<VehicleProperties>())
        SetActiveIfAny(properties->ConeEffect, false);
    if (auto* controller = car.GetComponent<CarController>()) controller->ToggleEngine();
    if (auto* body = car.GetComponent<engine::Rigidbody>()) body->isKinematic = false;
}

}  // namespace

void SeriesLevelManager::Awake() {
    Instance = this;
}

void SeriesLevelManager::OnDestroy() {
    // Cleared only while it still points here, so destroying an older manager does not wipe out a
    // newer one that has already woken.
    if (Instance == this) Instance = nullptr;
}

const std::vector<engine::GameObject*>* SeriesLevelManager::SeriesOf(int levelMode) const {
    if (levelMode == kSnowMode) return &SnowLevels;
    if (levelMode == kDesertMode) return &DesertLevels;
    return nullptr;
}

// Searches from the end and skips empty slots: {null, A, B, null} gives 2. Index 0 is never
// tested, so a result of 0 means the series has no levels.
int SeriesLevelManager::LastLevelOf(const std::vector<engine::GameObject*>& series) {
    for (int n = static_cast<int>(series.size()) - 1; n > 0; --n)
        if (series[n]) return n;
    return 0;
}

// Before the first frame: every component has woken, so the level manager has chosen the
// character and the HUD and countdown exist.
void SeriesLevelManager::Start() {
    if (PrefsManager::IsFreeMode()) return;
    const int mode = PrefsManager::GetLevelMode();
    if (mode == 0) {
        WarnIfModeZeroLevelHasNoObjectives();
        return;
    }
    // An unknown mode leaves before a look is switched on, and StartSeriesLevel can count on
    // SeriesOf giving a list.
    if (!SeriesOf(mode)) return;
    SetActiveIfAny(mode == kSnowMode ? SnowLook : DesertLook, true);
    StartSeriesLevel(mode);
}

void SeriesLevelManager::StartSeriesLevel(int levelMode) {
    // Dereferenced without a test: the caller must pass a mode that SeriesOf knows, as Start does.
    const std::vector<engine::GameObject*>& series = *SeriesOf(levelMode);
    seriesName_ = levelMode == kSnowMode ? "snow" : "desert";
    levelNumber_ = PrefsManager::GetCurrentLevel();
    lastLevel_ = LastLevelOf(series);
    engine::GameObject* root = At(series, levelNumber_);
    // Null when the slot is empty or out of range, and also when its object carries no
    // SeriesLevel.
    currentLevel = root ? root->GetComponent<SeriesLevel>() : nullptr;
    if (!currentLevel) {
        engine::Log::Warning("The " + seriesName_ + " series has no level " +
                             std::to_string(levelNumber_) + " (its levels are 1 to " +
                             std::to_string(lastLevel_) + "): the town is free to roam");
        // No level, so no countdown to run out.
        if (ZVK_TimeController::Instance) ZVK_TimeController::Instance->StopTimer();
        return;
    }
    if (currentLevel->LevelObjective.empty())
        engine::Log::Warning("Level " + root->Path() + " has no objectives: it cannot be won");

    // Comes before SetTransform because it may replace the level manager's SelectedPlayer; the
    // start places are then handed over with the final car selected.
    UseChosenCar();
    if (ZVK_LevelManager* levels = ZVK_LevelManager::instace)
        levels->SetTransform(currentLevel->TpsPosition, currentLevel->PlayerPosition);
    root->SetActive(true);
    currentobjective = 0;
    completed = false;
    ShowOnlyObjective(0);
    if (ZVK_TimeController::Instance)
        ZVK_TimeController::Instance->UpdateTimer(currentLevel->Times);
    // The statement waits in a coroutine, so the rest of the level's setup is finished before it
    // appears.
    StartCoroutine(ShowStatement());
}

// The chosen car, as in level mode 0: the world's other cars and the free-play content go.
void SeriesLevelManager::UseChosenCar() {
    ZVK_LevelManager* levels = ZVK_LevelManager::instace;
    if (!levels) return;
    // Null when the stored choice lies outside Players; the loop below then matches no car and
    // switches off all of AllCars.
    engine::GameObject* car = At(levels->Players, PrefsManager::GetSelectedPlayerValue());
    for (engine::GameObject* other : levels->AllCars)
        if (other && other != car) other->SetActive(false);
    SetActiveIfAny(levels->AllMissionTrigger, false);
    SetActiveIfAny(levels->FreeMode, false);
    if (!car) {
        engine::Log::Warning("The chosen car " +
                             std::to_string(PrefsManager::GetSelectedPlayerValue()) +
                             " is not one of the level manager's Players");
        return;
    }
    // Going on would call ToggleEngine on that car again.
    if (car == levels->SelectedPlayer) return;  // the level manager readied it already
    levels->SelectedPlayer = car;
    ReadyCar(*car);
}

// Shows the objective at `index` and hides the others in one pass. An index matching none hides
// them all, which is how TaskCompleted clears the list with -1.
void SeriesLevelManager::ShowOnlyObjective(int index) {
    const std::vector<engine::GameObject*>& objectives = currentLevel->LevelObjective;
    for (int i = 0; i < static_cast<int>(objectives.size()); ++i)
        SetActiveIfAny(objectives[i], i == index);
}

engine::Routine SeriesLevelManager::ShowStatement() {
    co_await engine::WaitForSeconds{kStatementDelaySeconds};
    // Tested after the wait, since the HUD may have gone in that half second.
    if (ZVK_UiManager::instance && currentLevel)
        ZVK_UiManager::instance->ShowObjective(currentLevel->LevelStatment);
}

void SeriesLevelManager::TaskCompleted() {
    // `completed` keeps a late call from paying the reward a second time.
    if (!currentLevel || completed) return;
    // With 3 objectives, the first two calls show index 1 and then 2; the third makes this 3,
    // which equals the size and completes the level.
    ++currentobjective;
    if (currentobjective >= static_cast<int>(currentLevel->LevelObjective.size())) {
        ShowOnlyObjective(-1);
        Complete();
        return;
    }
    ShowOnlyObjective(currentobjective);
}

// The reward is paid before the panel opens, so that the panel shows the new balance.
void SeriesLevelManager::Complete() {
    // Set before anything else, so a TaskCompleted call made while the panel opens returns at
    // once.
    completed = true;
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + currentLevel->LevelReward);
    if (ZVK_TimeController::Instance) ZVK_TimeController::Instance->StopTimer();
    ZVK_LevelComlete* panel = FindLevelComplete();
    // The reward is already paid and the countdown stopped here, so a scene without a panel loses
    // only the window.
    if (!panel) {
        engine::Log::Warning("The " + seriesName_ +
                             " series has no level-complete panel in the scene to open");
        return;
    }
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) {
        ui->HideGamePlay();
        // The panel is the level window of the end screen, which shows it for these series.
        if (ui->Complete) ui->Complete->SetActive(true);
    }
    // Opened before the next button is hidden below, so the hiding comes after whatever the
    // panel's activation runs at once.
    panel->gameObject().SetActive(true);
    // The series' last level has no next one to offer.
    if (levelNumber_ >= lastLevel_) SetActiveIfAny(panel->nextbutton, false);
}

// The panel set in the scene wins; otherwise the world is searched on each call and the result is
// not stored.
ZVK_LevelComlete* SeriesLevelManager::FindLevelComplete() const {
    return levelComplete ? levelComplete : world().FindObjectOfType<ZVK_LevelComlete>(true);
}

// Only reads the level manager's current level and logs. It stays silent when there is no manager
// or no level.
void SeriesLevelManager::WarnIfModeZeroLevelHasNoObjectives() const {
    const ZVK_LevelManager* levels = ZVK_LevelManager::instace;
    const _LevelProperties_Old* level = levels ? levels->currentZvkLevelProperties : nullptr;
    if (level && level->LevelObjective.empty())
        engine::Log::Warning("Level " + level->gameObject().Path() +
                             " has no objectives: it cannot be won");
}
