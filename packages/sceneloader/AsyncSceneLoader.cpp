/*
 * Runs a timed progress display, then asks the scene manager for the scene. LoadScene checks the
 * name and the loading flag before it touches the screen, then starts LoadRoutine, which updates
 * the bar frame by frame. The bar measures elapsed time, not loading work, which is requested only
 * once the bar is full.
 */
#include "packages/sceneloader/AsyncSceneLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void AsyncSceneLoader::LoadScene(const std::string& sceneName) {
    if (world().scenes().buildOrder().IndexOf(sceneName) < 0) {
        engine::Log::Error("AsyncSceneLoader on " + gameObject().Path() + ": no scene named \"" +
                           sceneName + "\" in the build order; nothing loads");
        return;
    }
    if (loading_) {
        engine::Log::Warning("AsyncSceneLoader on " + gameObject().Path() +
                             ": already loading; \"" + sceneName + "\" ignored");
        return;
    }
    loading_ = true;
    if (loadingScreen) loadingScreen->SetActive(true);
    ShowTip();
    ShowProgress(0.0f);
    RunAsync(LoadRoutine(sceneName));
}

// The name is taken by value because the routine resumes in later frames, when a string the caller
// passed by reference may be gone.
engine::Routine AsyncSceneLoader::LoadRoutine(std::string sceneName) {
    // Real time throughout: a load asked for from a paused game must still finish.
    const float start = engine::Time::realtimeSinceStartup();
    // A loadSeconds of zero or less skips the loop, which also avoids dividing by zero.
    while (loadSeconds > 0.0f) {
        const float elapsed = engine::Time::realtimeSinceStartup() - start;
        // With loadSeconds 2, half a second gives 0.25; the cap matters when the last frame
        // overshoots.
        ShowProgress(std::min(1.0f, elapsed / loadSeconds));
        if (elapsed >= loadSeconds) break;
        co_await engine::WaitForNextFrame{};
    }
    ShowProgress(1.0f);
    loading_ = false;
    world().scenes().LoadScene(sceneName);
}

void AsyncSceneLoader::ShowProgress(float progress) {
    progress_ = progress;
    if (progressBar) progressBar->SetNormalizedValue(progress);
    // Rounds down, so 0.999 reads 99%.
    if (progressText)
        progressText->text = std::to_string(static_cast<int>(std::floor(progress * 100.0f))) + "%";
}

void AsyncSceneLoader::ShowTip() {
    // The empty check also keeps the modulo below from dividing by zero. With three tips and four
    // completed loads, 4 % 3 picks tips[1].
    if (!tipText || tips.empty()) return;
    // A different tip on each load, the same order on every run.
    const size_t index = static_cast<size_t>(world().scenes().loadsCompleted()) % tips.size();
    tipText->text = tips[index];
}

HT_REFLECT(AsyncSceneLoader, engine::Component) {
    type.Field("loadingScreen", &AsyncSceneLoader::loadingScreen);
    type.Field("progressBar", &AsyncSceneLoader::progressBar);
    type.Field("progressText", &AsyncSceneLoader::progressText);
    type.Field("tipText", &AsyncSceneLoader::tipText);
    type.Field("tips", &AsyncSceneLoader::tips);
    type.Field("loadSeconds", &AsyncSceneLoader::loadSeconds);
    type.Method("LoadScene", &AsyncSceneLoader::LoadScene);
}
