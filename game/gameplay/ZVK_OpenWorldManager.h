#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class _LevelProperties_Old;

// The open world's missions, played in order: which one is current (a stored number), which
// one runs, and starting it. Mission objects carry a _LevelProperties_Old and start themselves
// when activated.
class ZVK_OpenWorldManager : public engine::Component {
  public:
    // The scene's one mission manager; set on creation, cleared when it goes.
    static inline ZVK_OpenWorldManager* Instance = nullptr;

    engine::Transform* carPostion = nullptr;   // free mode's start of the car
    engine::Transform* TpsPosition = nullptr;  // free mode's start of the walking character
    std::vector<_LevelProperties_Old*> AllMission;
    _LevelProperties_Old* CurrentMissionProperties = nullptr;
    engine::GameObject* AllMissiontriggers = nullptr;  // parent of the mission start zones
    int TotalMisson = 0;
    bool missionon = false;

    void Awake() override;
    void OnDestroy() override;

    // A chosen mission (the phone's list): advert break, then accepted as an offered one.
    void StartMission(int Value);
    engine::Routine StartMissionRoutine(int Value);
    // Starts the current mission; the mission loading panel calls it when its bar is full.
    void AcceptMissionformission();
    // The current mission's statement; empty (with a warning) when the number has no mission.
    std::string GetCurrentMissionStatmentk() const;
    // The mission the stored number names, or null (with a warning naming it) when the number
    // lies outside AllMission.
    _LevelProperties_Old* MissionAt(int number) const;

  private:
    // Names the missions that cannot be played as they are.
    void WarnAboutMissions() const;
};
