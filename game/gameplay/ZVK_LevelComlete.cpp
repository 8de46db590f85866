/*
 * Settles a won level when its panel opens, then lets one of three buttons pick the scene that
 * follows. Opening shows the coins and raises the unlock counter of the played series but leaves
 * the current level alone; NextButtonEvent stores the next number before it reloads, so the level
 * set-up in the reloaded scene reads it from PrefsManager. Scenes are reached by index relative to
 * the active one, so the home scene has to stand directly before this one.
 */
#include "game/gameplay/ZVK_LevelComlete.h"

#include <iterator>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/ZVK_SoundManager.h"

HT_REFLECT(ZVK_LevelComlete, engine::Component) {
    using M = ZVK_LevelComlete;
    type.Field("allcoin", &M::allcoin);
    type.Field("LOADING", &M::LOADING);
    type.Field("nextbutton", &M::nextbutton);
    type.Field("starobj", &M::starobj);
    type.Field("audio", &M::audio);
    type.Method("NextButtonEvent", &M::NextButtonEvent);
    type.Method("ReplayButtonEvent", &M::ReplayButtonEvent);
    type.Method("RedirectHome", &M::RedirectHome);
}

namespace {

// The name and the level are joined without a space: level 7 with 8 unlocked in the first series
// logs "FirstMode7 8".
void LogProgress(const char* mode, int unlocked) {
    engine::Log::Info(mode + std::to_string(PrefsManager::GetCurrentLevel()) + " " +
                      std::to_string(unlocked));
}

}  // namespace

void ZVK_LevelComlete::OnEnable() {
    if (PrefsManager::GetCurrentLevel() > kLastLevelWithNext && nextbutton)
        nextbutton->SetActive(false);
    // The pointer is cleared because OnEnable runs on every activation and must not destroy the
    // source again.
    if (audio) {
        world().Destroy(*audio);
        audio = nullptr;
    }
    if (allcoin) allcoin->text = std::to_string(PrefsManager::GetCoinsValue());
    RaiseUnlockProgress();
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) {
        sound->PlayAudio(sound->LevelComplete);
        sound->OffPlayTimmerSound();
    }
}

// Completing the highest level reached opens the one after it; a replayed level opens nothing.
void ZVK_LevelComlete::RaiseUnlockProgress() {
    struct Series {
        const char* name;
        int (*unlocked)();
        void (*setUnlocked)(int);
        bool logsAfter;
    };
    // The row index is the level mode, so the order of the rows matters and a new mode needs its
    // row at its own number.
    static const Series kSeries[] = {
        {"FirstMode", &PrefsManager::GetLevelLocking, &PrefsManager::SetLevelLocking, true},
        {"SnowMode", &PrefsManager::GetSnowLevelLocking, &PrefsManager::SetSnowLevelLocking, true},
        {"ThirdMode", &PrefsManager::GetDesertLevelLocking, &PrefsManager::SetDesertLevelLocking,
         false},
    };
    const int mode = PrefsManager::GetLevelMode();
    if (mode < 0 || mode >= static_cast<int>(std::size(kSeries))) return;
    const Series& series = kSeries[mode];
    LogProgress(series.name, series.unlocked());
    // With 7 unlocked, completing 7 gives 8; a second pass then compares 7 with 8 and changes
    // nothing. The counter moves one step at a time, even if the current level is further ahead.
    if (PrefsManager::GetCurrentLevel() >= series.unlocked())
        series.setUnlocked(series.unlocked() + 1);
    if (series.logsAfter) LogProgress(series.name, series.unlocked());
}

// --- buttons ---

void ZVK_LevelComlete::LeaveForLoading() {
    // Cleared at once: a second press in the same frame must not destroy it twice.
    if (starobj) world().Destroy(*starobj);
    starobj = nullptr;
    if (LOADING) LOADING->SetActive(true);
}

void ZVK_LevelComlete::LoadSceneBefore() {
    world().scenes().LoadScene(world().scenes().activeSceneIndex() - 1);
}

void ZVK_LevelComlete::ReloadScene() {
    world().scenes().LoadScene(world().scenes().activeSceneIndex());
}

void ZVK_LevelComlete::NextButtonEvent() {
    LeaveForLoading();
    const int next = PrefsManager::GetCurrentLevel() + 1;
    PrefsManager::SetCurrentLevel(next);
    gameObject().SetActive(false);
    // Tested on the number after the step: finishing snow level 36 makes next 37 and goes back a
    // scene, while other results reload this one.
    if (PrefsManager::GetLevelMode() == 1 && next == kSnowSeriesEnd) {
        PrefsManager::SetComeForModeSelection(1);
        LoadSceneBefore();
    } else {
        ReloadScene();
    }
    ZVK_SoundManager::Click();
    engine::Time::SetTimeScale(1.0f);
}

void ZVK_LevelComlete::ReplayButtonEvent() {
    LeaveForLoading();
    PrefsManager::SetCurrentLevel(PrefsManager::GetCurrentLevel());
    gameObject().SetActive(false);
    ReloadScene();
    ZVK_SoundManager::Click();
    engine::Time::SetTimeScale(1.0f);
}

// Stores no level number, so the current level stays what it was.
void ZVK_LevelComlete::RedirectHome() {
    engine::Time::SetTimeScale(1.0f);
    LeaveForLoading();
    LoadSceneBefore();
    ZVK_SoundManager::Click();
}
