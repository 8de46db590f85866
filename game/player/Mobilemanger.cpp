/*
 * Drives the phone's interface: which screen is current, what the mission and profile pages say,
 * the music player and the advert break. The tab methods show or hide Mainbar, set the screen
 * flags through SetScreen and, where the page has live data, fill it at that moment. Song changes
 * go through PlaySong, which starts the sound and refreshes the cover and title. Closing the phone
 * is left to PlayerPhone on the walking character, looked up afresh each time.
 */
#include "game/player/Mobilemanger.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/waiting/Routine.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/StoreLinks.h"
#include "game/gameplay/ZVK_GameManager.h"
#include "game/gameplay/ZVK_OpenWorldManager.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/gameplay/ZVK_UiManager.h"
#include "game/gameplay/_LevelProperties_Old.h"
#include "game/player/PlayerPhone.h"
#include "game/services/AdvertConventions.h"

HT_REFLECT(Mobilemanger, engine::Component) {
    using M = Mobilemanger;
    type.Field("Mainbar", &M::Mainbar);
    type.Field("IsManBar", &M::IsManBar);
    type.Field("Isprofilebar", &M::Isprofilebar);
    type.Field("missionBar", &M::missionBar);
    type.Field("musicBar", &M::musicBar);
    type.Field("songs", &M::songs);
    type.Field("songImages", &M::songImages);
    type.Field("songDetails", &M::songDetails);
    type.Field("songImage", &M::songImage);
    type.Field("songDetailsText", &M::songDetailsText);
    type.Field("textAnimator", &M::textAnimator);
    type.Field("currentSongIndex", &M::currentSongIndex);
    type.Field("mobile", &M::mobile);
    type.Field("missionStatements", &M::missionStatements);
    type.Field("coinsText", &M::coinsText);
    type.Field("bestDriftText", &M::bestDriftText);
    type.Method("OnMMainBar", &M::OnMMainBar);
    type.Method("OnMission", &M::OnMission);
    type.Method("OnProFile", &M::OnProFile);
    type.Method("OnMusicBar", &M::OnMusicBar);
    type.Method("OnBack", &M::OnBack);
    type.Method("OnMap", &M::OnMap);
    type.Method("PlayNext", &M::PlayNext);
    type.Method("PlayPrevious", &M::PlayPrevious);
    type.Method("PlaySong", &M::PlaySong);
    type.Method("PauseSong", &M::PauseSong);
    type.Method("RateUsButtonEvent", &M::RateUsButtonEvent);
    type.Method("ShowInter", &M::ShowInter);
    type.Method("LoadInter", &M::LoadInter);
    type.Method("ChooseMission", &M::ChooseMission);
    type.Method("CallCar", &M::CallCar);
}

namespace {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

PlayerPhone* WalkersPhone() {
    // Gives null when there is no game manager, no walker or no phone on it, so callers test the
    // result before use.
    const ZVK_GameManager* game = ZVK_GameManager::Instance;
    engine::GameObject* walker = game ? game->TPSPlayer : nullptr;
    return walker ? walker->GetComponent<PlayerPhone>() : nullptr;
}

void SetLabel(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void Mobilemanger::Awake() {
    // Shows the starting song's cover and title without playing it.
    ShowSong();
}

// --- screens ---

void Mobilemanger::SetScreen(Screen screen) {
    // Each Screen value matches one comparison, so exactly one flag is true afterwards. Setting a
    // flag elsewhere would break that, and OnBack relies on IsManBar.
    IsManBar = screen == Screen::Home;
    missionBar = screen == Screen::Mission;
    Isprofilebar = screen == Screen::Profile;
    musicBar = screen == Screen::Music;
}

void Mobilemanger::OnMMainBar() {
    SetShown(Mainbar, true);
    SetScreen(Screen::Home);
}

void Mobilemanger::OnMission() {
    SetShown(Mainbar, false);
    SetScreen(Screen::Mission);
    // Filled on each opening, so the rows follow the mission manager's present list.
    ShowMissions();
}

void Mobilemanger::OnProFile() {
    SetShown(Mainbar, false);
    SetScreen(Screen::Profile);
    ShowProfile();
}

void Mobilemanger::OnMusicBar() {
    SetShown(Mainbar, false);
    SetScreen(Screen::Music);
}

void Mobilemanger::OnBack() {
    SetShown(Mainbar, true);
    // The flag still describes the screen being left, so it must be read before SetScreen below.
    // Back on the home screen closes the phone; Back on another screen only returns to home.
    if (IsManBar) {
        if (PlayerPhone* phone = WalkersPhone()) phone->OffMobile();
        // OffMobile already shows the gameplay interface; this call covers a walker without a
        // phone component.
        if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->ShowGamePlay();
    }
    SetScreen(Screen::Home);
}

void Mobilemanger::OnMap() {
    // Only the phone object is hidden here; the screen flags stay, so the current page is kept.
    SetShown(mobile, false);
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->OpenBigMap();
    if (ZVK_UiManager* ui = ZVK_UiManager::instance) ui->HideGamePlay();
}

// Each row shows its mission's statement; with the missions known, rows beyond them go.
void Mobilemanger::ShowMissions() {
    const ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance;
    // Without a mission manager the rows keep the text and visibility they had.
    if (!missions) return;
    for (size_t i = 0; i < missionStatements.size(); ++i) {
        engine::Text* label = missionStatements[i];
        if (!label) continue;
        // The list and TotalMisson may differ in length and entries may be null, so all three are
        // checked before the mission is read.
        const bool known = i < missions->AllMission.size() && missions->AllMission[i] &&
                           static_cast<int>(i) < missions->TotalMisson;
        // An empty statement leaves the label's existing text in place.
        if (known && !missions->AllMission[i]->LevelStatment.empty())
            label->text = missions->AllMission[i]->LevelStatment;
        // The label's parent is the whole row; a label without a parent is shown or hidden by
        // itself. Since known implies an index below TotalMisson, that count decides: with 5
        // missions, rows 0 to 4 show and row 5 onwards hides. A row below the count with a null
        // mission still shows, with its old text.
        engine::Transform* row = label->transform().parent();
        SetShown(row ? &row->gameObject() : &label->gameObject(),
                 known || static_cast<int>(i) < missions->TotalMisson);
    }
}

void Mobilemanger::ShowProfile() {
    SetLabel(coinsText, std::to_string(PrefsManager::GetCoinsValue()));
    // The best drift is stored as a float and shown rounded down: 1234.9 reads 1234, and a player
    // with no record sees 0.
    const float best = engine::Prefs::GetFloat(PrefKeys::SavedValue, 0.0f);
    SetLabel(bestDriftText, std::to_string(engine::Mathf::FloorToInt(best)));
}

void Mobilemanger::ChooseMission(int number) {
    ZVK_OpenWorldManager* missions = ZVK_OpenWorldManager::Instance;
    if (!missions) {
        engine::Log::Warning("The phone's mission " + std::to_string(number) +
                             " cannot start: the scene has no mission manager");
        // Returns before anything is closed, so the phone stays on the page it was showing.
        return;
    }
    // The phone closes before the mission starts because OffMobile resets the time scale, car drag
    // and walking speed; run afterwards, it could overwrite what the start sets up.
    if (PlayerPhone* phone = WalkersPhone()) phone->OffMobile();
    SetScreen(Screen::Home);
    SetShown(Mainbar, true);
    missions->StartMission(number);
}

void Mobilemanger::CallCar(int number) {
    if (ZVK_GameManager* game = ZVK_GameManager::Instance) game->ForMobileCars(number);
}

// --- music ---

void Mobilemanger::ShowSong() {
    // An index outside the list leaves the display alone. Covers and titles are checked separately
    // below because either list may be shorter than songs.
    if (currentSongIndex < 0 || currentSongIndex >= static_cast<int>(songs.size())) return;
    const size_t i = static_cast<size_t>(currentSongIndex);
    if (songImage && i < songImages.size()) songImage->sprite = songImages[i];
    if (i < songDetails.size()) SetLabel(songDetailsText, songDetails[i]);
}

void Mobilemanger::PlaySong() {
    if (songs.empty()) return;
    // The index is a public field and may be out of range: with 3 songs, 7 becomes 2 and -1
    // becomes 0.
    currentSongIndex =
        engine::Mathf::Clamp(currentSongIndex, 0, static_cast<int>(songs.size()) - 1);
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) {
        sound->PlayAudio(songs[static_cast<size_t>(currentSongIndex)]);
        sound->PlayBgSound();
    }
    // Runs even without a sound manager, so the display follows the index in either case.
    ShowSong();
    if (textAnimator) {
        // PauseSong disables the animator, so it has to be enabled again here.
        textAnimator->SetEnabled(true);
        textAnimator->Rebind();
    }
}

void Mobilemanger::PlayNext() {
    const int count = static_cast<int>(songs.size());
    if (count == 0) return;
    currentSongIndex = (currentSongIndex + 1) % count;
    PlaySong();
}

void Mobilemanger::PlayPrevious() {
    const int count = static_cast<int>(songs.size());
    if (count == 0) return;
    // Adding count first keeps the left side from going negative, as % keeps the sign in C++: from
    // song 0 of 5, (0 + 5 - 1) % 5 gives 4.
    currentSongIndex = (currentSongIndex + count - 1) % count;
    PlaySong();
}

void Mobilemanger::PauseSong() {
    if (ZVK_SoundManager* sound = ZVK_SoundManager::Instance) sound->PusaeBgSound();
    if (textAnimator) textAnimator->SetEnabled(false);
}

// --- store and adverts ---

void Mobilemanger::RateUsButtonEvent() {
    ZVK_SoundManager::Click();
    StoreLinks::OpenAppPage();
}

void Mobilemanger::ShowInter() {
    RunAsync(ShowInterRoutine());
}

engine::Routine Mobilemanger::ShowInterRoutine() {
    ZVK_UiManager* ui = ZVK_UiManager::instance;
    // Looked up once before the wait, so the panel hidden at the end is the one shown here.
    engine::GameObject* panel = ui ? ui->AdBrakepanel : nullptr;
    SetShown(panel, true);
    co_await engine::Delay{kAdBreakMs};
    AdvertConventions::ShowInterstitial();
    // The method is given by name, so this string must change together with the one registered
    // above.
    Invoke("LoadInter", kLoadInterSeconds);
    SetShown(panel, false);
}

void Mobilemanger::LoadInter() {
    AdvertConventions::ReloadInterstitial();
}
