#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/waiting/Routine.h"

namespace engine {
class GameObject;
class Slider;
class Text;
}  // namespace engine

// Loads a scene behind a progress bar. LoadScene shows the loader's loading screen (when one
// is set), fills the bar, its percentage text and shows one of the tips over loadSeconds of
// real time, so it works while the game is paused, then asks the scene manager for the scene,
// which replaces the current one at the end of that frame. A scene that is not in the build
// order is refused with a log error and nothing loads; a second request during a load is
// ignored with a warning.
class AsyncSceneLoader : public engine::Component {
  public:
    engine::GameObject* loadingScreen = nullptr;  // shown when a load starts; may be null
    engine::Slider* progressBar = nullptr;
    engine::Text* progressText = nullptr;
    engine::Text* tipText = nullptr;
    std::vector<std::string> tips;
    float loadSeconds = 1.0f;  // real time

    void LoadScene(const std::string& sceneName);

    bool loading() const { return loading_; }
    float progress() const { return progress_; }

  private:
    engine::Routine LoadRoutine(std::string sceneName);
    void ShowProgress(float progress);
    void ShowTip();

    bool loading_ = false;
    float progress_ = 0.0f;
};
