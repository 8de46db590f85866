#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
class Text;
}  // namespace engine

// The complete panel of the numbered levels: shows the balance, unlocks the next level of the
// series being played and offers the next level, a replay and the way home.
class ZVK_LevelComlete : public engine::Component {
  public:
    engine::Text* allcoin = nullptr;
    engine::GameObject* LOADING = nullptr;
    engine::GameObject* nextbutton = nullptr;
    engine::GameObject* starobj = nullptr;
    engine::AudioSource* audio = nullptr;  // removed when the panel opens

    // Past this level there is no next one to offer.
    static constexpr int kLastLevelWithNext = 45;
    // Leaving this snow level returns to the mode selection.
    static constexpr int kSnowSeriesEnd = 37;

    void OnEnable() override;

    void NextButtonEvent();
    void ReplayButtonEvent();
    void RedirectHome();

  private:
    void RaiseUnlockProgress();
    void LeaveForLoading();
    void LoadSceneBefore();
    void ReloadScene();
};
