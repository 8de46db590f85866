#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
}
class SeriesLevel;
class ZVK_LevelComlete;

// Plays the snow series (level mode 1) and the desert series (level mode 2), which the level
// manager leaves to the scene's content. In those modes it switches the town to the series'
// look, takes the series level of the stored current level, puts the chosen car and the
// character on its start, starts its countdown and shows its objectives one after another;
// the last one pays the level's reward and opens the level-complete panel. A stored level the
// series does not have, or a level without objectives, is reported and the game goes on. In
// level mode 0 it only reports a level without objectives.
class SeriesLevelManager : public engine::Component {
  public:
    static inline SeriesLevelManager* Instance = nullptr;

    // --- scene data ---
    std::vector<engine::GameObject*> SnowLevels;    // by level number; index 0 is no level
    std::vector<engine::GameObject*> DesertLevels;  // likewise
    engine::GameObject* SnowLook = nullptr;         // shown in the snow series
    engine::GameObject* DesertLook = nullptr;       // shown in the desert series
    ZVK_LevelComlete* levelComplete = nullptr;      // looked up in the scene when not set

    // --- state ---
    SeriesLevel* currentLevel = nullptr;  // absent outside the series and for a bad number
    int currentobjective = 0;
    bool completed = false;

    static constexpr float kStatementDelaySeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // An objective of the current level was reached (its zone calls this).
    void TaskCompleted();

    // The series of a level mode (1 snow, 2 desert); null for any other mode.
    const std::vector<engine::GameObject*>* SeriesOf(int levelMode) const;
    // The highest level number the series has.
    static int LastLevelOf(const std::vector<engine::GameObject*>& series);

  private:
    void StartSeriesLevel(int levelMode);
    void UseChosenCar();
    void ShowOnlyObjective(int index);
    void Complete();
    void WarnIfModeZeroLevelHasNoObjectives() const;
    ZVK_LevelComlete* FindLevelComplete() const;
    engine::Routine ShowStatement();

    std::string seriesName_;
    int levelNumber_ = 0;
    int lastLevel_ = 0;
};
