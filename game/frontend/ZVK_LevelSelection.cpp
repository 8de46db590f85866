/*
 * Takes the player from the mode choice to free play or to a level panel. Free play runs from
 * FreeMode through playeloading, which starts the scene load and schedules an advert break. The
 * level path runs from ChallangeMode through ModeSelected, which opens the matching entry of
 * Levels. Both paths record the game mode in the prefs. While enabled, the component also listens
 * for the unlock-all event and opens its tiles when it fires.
 */
#include "game/frontend/ZVK_LevelSelection.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/ZVK_LvlLocking.h"
#include "game/frontend/ZVK_PlayerSelection.h"
#include "game/gameplay/ZVK_Data.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/services/AdvertConventions.h"
#include "packages/sceneloader/AsyncSceneLoader.h"

HT_REFLECT(ZVK_LevelSelection, engine::Component) {
    using L = ZVK_LevelSelection;
    type.Field("Levels", &L::Levels);
    type.Field("LevelContent", &L::LevelContent);
    type.Field("Modes", &L::Modes);
    type.Field("Desertmode", &L::Desertmode);
    type.Field("snowmode", &L::snowmode);
    type.Field("loading", &L::loading);
    type.Field("AdBrakepanel", &L::AdBrakepanel);
    type.Method("FreeMode", &L::FreeMode);
    type.Method("playeloading", &L::playeloading);
    // playeloading invokes this method by its string name, so the two strings must stay the same.
    type.Method("showInterAd", &L::showInterAd);
    type.Method("ChallangeMode", &L::ChallangeMode);
    type.Method("ModeSelected", &L::ModeSelected);
    type.Method("UnlockModes", &L::UnlockModes);
    type.Method("UnlockAllLevels", &L::UnlockAllLevels);
    type.Method("LoadGameNow", &L::LoadGameNow);
    type.Method("gotoloading", &L::gotoloading);
}

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// An index past the last child is ignored, so tiles and mode objects may lack a lock child.
void ShowChild(engine::GameObject* object, size_t index, bool shown) {
    if (object && index < object->children().size()) object->children()[index]->SetActive(shown);
}

}  // namespace

void ZVK_LevelSelection::OnEnable() {
    // The handler captures this, so OnDisable must remove it by the handle; otherwise the event
    // could call a component that is disabled or already gone.
    unlockAllMissionHandle_ = ZVK_Data::OnUnlockAllMission.Add([this] { UnlockAllLevels(); });
    SetShown(Modes, true);
    ShowLevelPanel(0, false);
}

void ZVK_LevelSelection::OnDisable() {
    ZVK_Data::OnUnlockAllMission.Remove(unlockAllMissionHandle_);
    unlockAllMissionHandle_ = 0;
}

// A mode without an entry in Levels is ignored, so the list may be shorter than the range of
// modes.
void ZVK_LevelSelection::ShowLevelPanel(size_t mode, bool shown) {
    if (mode < Levels.size()) SetShown(Levels[mode], shown);
}

// --- free play ---

void ZVK_LevelSelection::FreeMode() {
    ZVK_SoundManager::Click();
    // The selection screen may be absent; free play then starts without hiding its canvases.
    if (ZVK_PlayerSelection* selection = ZVK_PlayerSelection::instance) {
        SetShown(selection->dogSelectionCanvas, false);
        SetShown(selection->menuCanvas, false);
        SetShown(selection->levelSelectionCanvas, false);
    }
    playeloading();
}

void ZVK_LevelSelection::playeloading() {
    SetShown(loading, true);
    // Stored before the load is requested, so the game scene can already read it.
    PrefsManager::SetGameMode("free");
    if (auto* loader = loading ? loading->GetComponentInChildren<AsyncSceneLoader>(true) : nullptr)
        loader->LoadScene("ZVK_GamePlay");
    else
        engine::Log::Warning("ZVK_LevelSelection on " + gameObject().Path() +
                             ": no scene loader under loading; free play not started");
    // Requested now because showInterAd follows three seconds later, which gives the advert time
    // to load.
    AdvertConventions::ReloadInterstitial();
    Invoke("showInterAd", 3.0f);
}

void ZVK_LevelSelection::showInterAd() {
    RunAsync(AdvertConventions::AdvertBreak(AdBrakepanel));
}

// --- level modes ---

void ZVK_LevelSelection::ChallangeMode(int modselect) {
    ZVK_SoundManager::Click();
    // Other numbers get the click sound but leave the mode choice open and the prefs untouched.
    if (modselect >= 0 && modselect <= 2) ModeSelected(modselect);
}

void ZVK_LevelSelection::ModeSelected(int modselect) {
    ZVK_SoundManager::Click();
    SetShown(Modes, false);
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(modselect);
    ShowLevelPanel(0, false);
    ShowLevelPanel(1, false);
    // Read back from the prefs, so the panel shown matches what was stored. The sign test comes
    // before the cast, since a negative number would turn into a huge size_t.
    const int mode = PrefsManager::GetLevelMode();
    if (mode >= 0) ShowLevelPanel(static_cast<size_t>(mode), true);
}

void ZVK_LevelSelection::UnlockModes() {
    const int unlocked = PrefsManager::GetLevelLocking();
    // Child 0 is the part hidden on unlocking. A stored 10 opens neither mode, 11 opens
    // Desertmode, and 21 opens both.
    if (unlocked > 10) ShowChild(Desertmode, 0, false);
    if (unlocked > 20) ShowChild(snowmode, 0, false);
}

void ZVK_LevelSelection::UnlockAllLevels() {
    // Changes only the tiles on screen and stores nothing itself. Empty entries are skipped, so a
    // gap in LevelContent does not stop the rest from opening.
    for (engine::GameObject* tile : LevelContent) {
        if (!tile) continue;
        ShowChild(tile, 1, false);
        // A tile that shows its own lock keeps it as child 3 and has its button disabled
        // while locked: open both, or the grant would leave the tile untappable.
        if (tile->GetComponent<ZVK_LvlLocking>()) ShowChild(tile, 3, false);
        if (auto* button = tile->GetComponent<engine::Button>()) {
            button->interactable = true;
            button->SetEnabled(true);
        }
    }
}

void ZVK_LevelSelection::LoadGameNow() {
    SetShown(Modes, false);
}
