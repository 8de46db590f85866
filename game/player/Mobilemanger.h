#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The phone's screens, on its interface: the home screen (tabs, car calls, rate us, an
// advert), the missions with each one's statement, the profile (coins, best drift), the
// music player and the way to the full-screen map. Which screen is current is one of the four
// flags; the tab panels themselves are shown and hidden by the buttons' wiring.
class Mobilemanger : public engine::Component {
  public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    static constexpr int kAdBreakMs = 1000;
    static constexpr float kLoadInterSeconds = 2.0f;

    engine::GameObject* Mainbar = nullptr;
    bool IsManBar = true;
    bool Isprofilebar = false;
    bool missionBar = false;
    bool musicBar = false;
    std::vector<Clip> songs;
    std::vector<std::string> songImages;   // cover sprites, same order as songs
    std::vector<std::string> songDetails;  // titles, same order
    engine::Image* songImage = nullptr;
    engine::Text* songDetailsText = nullptr;
    engine::Animator* textAnimator = nullptr;
    int currentSongIndex = 0;
    engine::GameObject* mobile = nullptr;  // hidden when the map opens
    // The mission rows' labels, by mission number; rows past the last mission are hidden.
    std::vector<engine::Text*> missionStatements;
    engine::Text* coinsText = nullptr;
    engine::Text* bestDriftText = nullptr;

    void OnMMainBar();
    void OnMission();
    void OnProFile();
    void OnMusicBar();
    void OnBack();
    void OnMap();
    void PlayNext();
    void PlayPrevious();
    void PlaySong();
    void PauseSong();
    void RateUsButtonEvent();
    void ShowInter();
    void LoadInter();
    // A mission row: the phone goes away and the mission starts loading.
    void ChooseMission(int number);
    // A car call: car `number` of the phone cars comes to the roadside.
    void CallCar(int number);

    void Awake() override;

  private:
    enum class Screen { Home, Mission, Profile, Music };
    void SetScreen(Screen screen);
    void ShowSong();
    void ShowMissions();
    void ShowProfile();
    engine::Routine ShowInterRoutine();
};
