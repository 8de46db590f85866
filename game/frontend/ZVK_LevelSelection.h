#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

// The mode and level selection of the main menu: free play, or one of the three level modes
// with its panel of level tiles.
class ZVK_LevelSelection : public engine::Component {
  public:
    std::vector<engine::GameObject*> Levels;        // level panel per level mode 0, 1, 2
    std::vector<engine::GameObject*> LevelContent;  // tiles: a button, the lock as child 1
    engine::GameObject* Modes = nullptr;
    engine::GameObject* Desertmode = nullptr;  // child 0 of each mode button is its lock
    engine::GameObject* snowmode = nullptr;
    engine::GameObject* loading = nullptr;
    engine::GameObject* AdBrakepanel = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override {}

    void FreeMode();
    void playeloading();
    void showInterAd();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);
    void UnlockModes();
    void UnlockAllLevels();
    void LoadGameNow();
    void gotoloading() {}

  private:
    void ShowLevelPanel(size_t mode, bool shown);

    int unlockAllMissionHandle_ = 0;  // the OnUnlockAllMission subscription while active
};
