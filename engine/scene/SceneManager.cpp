/*
 * Switches the world from one scene to another, at once or through a queued request. LoadScene
 * only checks the scene and records its index; ProcessPendingLoad later hands that index to
 * LoadIndexNow, which LoadSceneNow calls directly. One index is held at a time, so the last
 * request before processing wins.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

bool SceneManager::LoadScene(std::string_view name) {
    int index = order_.IndexOf(name);
    if (index < 0) {
        Log::Error("scene \"" + std::string(name) + "\" is not in the build order");
        return false;
    }
    pendingIndex_ = index;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!order_.At(buildIndex)) {
        Log::Error("no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    pendingIndex_ = buildIndex;
    return true;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    int index = order_.IndexOf(name);
    if (index < 0) {
        Log::Error("scene \"" + std::string(name) + "\" is not in the build order");
        return false;
    }
    // Drops a queued load, which would otherwise replace this scene at the end of the frame.
    pendingIndex_ = -1;
    return LoadIndexNow(index);
}

void SceneManager::ProcessPendingLoad() {
    if (pendingIndex_ < 0) return;
    int index = pendingIndex_;
    // Cleared before loading, so that a LoadScene call made during the load stays queued for the
    // next round instead of being wiped.
    pendingIndex_ = -1;
    LoadIndexNow(index);
}

bool SceneManager::LoadIndexNow(int index) {
    const BuildOrder::Entry* entry = order_.At(index);
    world_.ClearScene();
    // Set before the load, so objects that wake during it already see the new scene as the active
    // one.
    activeName_ = entry->name;
    activeIndex_ = index;
    lastErrors_.clear();
    bool ok = SceneLoader::LoadFile(world_, entry->file, lastErrors_);
    if (!ok) {
        // Nothing of the scene started, so no scene is active.
        activeName_.clear();
        activeIndex_ = -1;
        for (const std::string& e : lastErrors_) Log::Error(e);
        Log::Error("scene \"" + entry->name + "\" was not started: its data has errors");
        return false;
    }
    ++loadsCompleted_;
    Log::Info("scene \"" + entry->name + "\" loaded");
    // Iterates over a copy because a listener may add another, which could reallocate the vector.
    // The added one is first called for the next load.
    for (auto& listener : std::vector(listeners_)) listener(entry->name);
    return true;
}

void SceneManager::AddLoadedListener(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
}

}  // namespace engine
