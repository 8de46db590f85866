/*
 * Runs the main menu's buttons, labels and stored settings. Enabling it subscribes to daily-reward
 * claims and runs Startevery, which publishes the shared instance pointer, resets volume and time
 * scale, and applies the stored quality and controls without clicks. Settings handlers store their
 * value in PrefsManager and update the matching marks or buttons, while Update redraws the coin
 * totals, so reward code only has to change the stored amount. Choosing a mode stores it first and
 * then hands over to ZVK_PlayerSelection through its instance.
 */
#include "game/frontend/ZVK_MainMenu.h"

#include <charconv>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/QualitySettings.h"
#include "engine/reflection/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/StoreLinks.h"
#include "game/frontend/ZVK_PlayerSelection.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "game/services/AdvertConventions.h"
#include "game/services/ZVK_AdsCall.h"
#include "packages/dailyrewards/DailyRewards.h"

using ZVK_Mediation::ZVK_AdsCall;

// The strings are the names under which scene data and by-name calls find these members:
// RewardedToUser passes "offitagain" to Invoke, so renaming that method means changing the string
// there as well.
HT_REFLECT(ZVK_MainMenu, engine::Component) {
    using M = ZVK_MainMenu;
    type.Field("ExitDialog", &M::ExitDialog);
    type.Field("settingPannel", &M::settingPannel);
    type.Field("Modes", &M::Modes);
    type.Field("adclose", &M::adclose);
    type.Field("bar", &M::bar);
    type.Field("rewarded", &M::rewarded);
    type.Field("volume_value", &M::volume_value);
    type.Field("PercentageText", &M::PercentageText);
    type.Field("CoinText", &M::CoinText);
    type.Field("CoinOnSpin", &M::CoinOnSpin);
    type.Field("lMark", &M::lMark);
    type.Field("MMark", &M::MMark);
    type.Field("HMark", &M::HMark);
    type.Field("arrow", &M::arrow);
    type.Field("steering", &M::steering);
    type.Field("tild", &M::tild);
    type.Field("ModeSelection", &M::ModeSelection);
    type.Field("isStart", &M::isStart);
    type.Field("musicbuttonON", &M::musicbuttonON);
    type.Field("musicebuttonOff", &M::musicebuttonOff);
    type.Field("SounButtonON", &M::SounButtonON);
    type.Field("SoundButtonOFF", &M::SoundButtonOFF);
    type.Field("DailyReward", &M::DailyReward);
    type.Field("currentNumberQuality", &M::currentNumberQuality);
    type.Field("currentNumber", &M::currentNumber);
    type.Method("Startevery", &M::Startevery);
    type.Method("PlayButtonClick", &M::PlayButtonClick);
    type.Method("PlayOneShot", &M::PlayOneShot);
    type.Method("ClickSound", &M::ClickSound);
    type.Method("ButtonSound", &M::ButtonSound);
    type.Method("ShowModeSelection", &M::ShowModeSelection);
    type.Method("FreeMode", &M::FreeMode);
    type.Method("ChallangeMode", &M::ChallangeMode);
    type.Method("ModeSelected", &M::ModeSelected);
    type.Method("QualityClick", &M::QualityClick);
    type.Method("SetGraphicQuality", &M::SetGraphicQuality);
    type.Method("ControlClick", &M::ControlClick);
    type.Method("SetControlls", &M::SetControlls);
    type.Method("MuteEvent", &M::MuteEvent);
    type.Method("UnMuteEvent", &M::UnMuteEvent);
    type.Method("OFFmusic", &M::OFFmusic);
    type.Method("ONmusic", &M::ONmusic);
    type.Method("SettingVolume", &M::SettingVolume);
    type.Method("ShowSettingsPanel", &M::ShowSettingsPanel);
    type.Method("BackfromSettingPannel", &M::BackfromSettingPannel);
    type.Method("QuitBtnEvent", &M::QuitBtnEvent);
    type.Method("Yes", &M::Yes);
    type.Method("No", &M::No);
    type.Method("MoreGamesEvent", &M::MoreGamesEvent);
    type.Method("RateUsButtonEvent", &M::RateUsButtonEvent);
    type.Method("AcceptPolicy", &M::AcceptPolicy);
    type.Method("ShowPrivacyDialog", &M::ShowPrivacyDialog);
    type.Method("ShowAdd", &M::ShowAdd);
    type.Method("Event_Privacy", &M::Event_Privacy);
    type.Method("Event_VisitWebsite", &M::Event_VisitWebsite);
    type.Method("CloseAds", &M::CloseAds);
    type.Method("RewardedToUser", &M::RewardedToUser);
    type.Method("offitagain", &M::offitagain);
    type.Method("Claim", &M::Claim);
}

namespace {

// RewardedToUser writes this amount out in its notice text too, so the two have to change
// together.
constexpr int kRewardedCoins = 50;
constexpr float kRewardNoticeSeconds = 2.0f;
constexpr float kFullVolume = 100.0f;

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the whole game object of the component, not just the component. Passing a Button
// pointer here needs the complete Button type for the conversion to Component, so
// engine/ui/Button.h has to stay included.
void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

// Shows the mark of `value` only; a value without a mark (outside 0..2) leaves them all.
bool ShowOnlyMark(int value, engine::GameObject* mark0, engine::GameObject* mark1,
                  engine::GameObject* mark2) {
    if (value < 0 || value > 2) return false;
    SetShown(mark0, value == 0);
    SetShown(mark1, value == 1);
    SetShown(mark2, value == 2);
    return true;
}

// One step through the three choices, wrapping at both ends.
int StepWrapped(int current, int step) {
    // From 2 a step of 1 gives 3 and wraps to 0; from 0 a step of -1 wraps to 2. Larger steps also
    // land on an end and are no true modulo: 0 with a step of -5 gives 2.
    int next = current + step;
    if (next < 0) next = 2;
    if (next >= 3) next = 0;
    return next;
}

void PlayMenuSound() {
    if (auto* sounds = ZVK_SoundManager::Instance) sounds->PlayAudio(sounds->menuSound);
}

}  // namespace

// --- lifecycle ---

void ZVK_MainMenu::Awake() {
    // Scene calls cannot pass a slider's changing value, so the listener is added here.
    if (volume_value) volume_value->AddValueListener([this](float value) { SettingVolume(value); });
}

// The listener captures this, so its handle is kept and given back in OnDisable; a claim made
// while the menu is disabled does not reach Claim through it.
void ZVK_MainMenu::OnEnable() {
    UnsubscribeClaim();  // never two subscriptions at once
    claimListener_ = DailyRewards::AddPrizeClaimedListener([this](int day) { Claim(day); });
    Startevery();
}

void ZVK_MainMenu::OnDisable() {
    UnsubscribeClaim();
}

// A handle of 0 stands for no subscription, so a second call in a row does nothing.
void ZVK_MainMenu::UnsubscribeClaim() {
    if (claimListener_ != 0) DailyRewards::RemovePrizeClaimedListener(claimListener_);
    claimListener_ = 0;
}

// Clears the pointer only if it still refers to this menu; another menu that has run Startevery
// since then keeps its place.
void ZVK_MainMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ZVK_MainMenu::Update() {
    RefreshCoins();
}

void ZVK_MainMenu::Startevery() {
    instance = this;
    PlayMenuSound();
    StartAdverts();

    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(true);
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(true);
    ShowMusicButtons();
    ShowSoundButtons();

    engine::AudioListener::SetVolume(1.0f);
    if (volume_value) volume_value->SetValue(kFullVolume);
    if (PercentageText && volume_value) PercentageText->text = VolumeLabel(volume_value->value());

    engine::Time::SetTimeScale(1.0f);
    RefreshCoins();

    // Applying the stored settings is silent; SetControlls clears the flag.
    isStart = true;
    currentNumberQuality = PrefsManager::GetGameQuality();
    // Quality has to be applied before controls: SetControlls clears isStart, and after that
    // SetGraphicQuality would play a click.
    SetGraphicQuality(currentNumberQuality);
    currentNumber = PrefsManager::GetControlls();
    SetControlls(currentNumber);

    // A one-time request: the flag is put back to 0 as it is used, so the next enable does not
    // open the mode selection again.
    if (PrefsManager::GetComeForModeSelection() == 1) {
        SetShown(ModeSelection, true);
        PrefsManager::SetComeForModeSelection(0);
    }
    if (PrefsManager::GetComeFromSplash() == 1) {
        PrefsManager::SetComeFromSplash(0);
        SetShown(DailyReward, true);
    }
}

void ZVK_MainMenu::StartAdverts() {
    AdvertConventions::ShowScreenBanners();
}

// Any value but 0 counts as on, since the stored number is 0 or 1 from the toggles but a slider
// position such as 55 from SettingVolume.
void ZVK_MainMenu::ShowMusicButtons() {
    const bool on = PrefsManager::GetMusic() != 0.0f;
    SetShown(musicebuttonOff, !on);
    SetShown(musicbuttonON, on);
}

void ZVK_MainMenu::ShowSoundButtons() {
    const bool on = PrefsManager::GetSound() != 0.0f;
    SetShown(SoundButtonOFF, !on);
    SetShown(SounButtonON, on);
}

void ZVK_MainMenu::RefreshCoins() {
    const std::string coins = std::to_string(PrefsManager::GetCoinsValue());
    if (CoinText) CoinText->text = coins;
    if (CoinOnSpin) CoinOnSpin->text = coins;
}

// --- play and modes ---

void ZVK_MainMenu::PlayButtonClick() {
    ZVK_SoundManager::Click();
    SetShown(ModeSelection, true);
}

void ZVK_MainMenu::PlayOneShot() {
    ZVK_SoundManager::Click();
}
void ZVK_MainMenu::ClickSound() {
    ZVK_SoundManager::Click();
}
void ZVK_MainMenu::ButtonSound() {
    ZVK_SoundManager::Click();
}

void ZVK_MainMenu::ShowModeSelection() {
    SetShown(Modes, true);
    ZVK_SoundManager::Click();
}

void ZVK_MainMenu::FreeMode(int /*number*/) {
    // "Free" with a capital F: readers test for "free", so this leads to a level game.
    PrefsManager::SetGameMode("Free");
    OpenVehicleSelection();
}

void ZVK_MainMenu::ChallangeMode(int modselect) {
    ZVK_SoundManager::Click();
    ModeSelected(modselect);
}

void ZVK_MainMenu::ModeSelected(int modselect) {
    SetShown(Modes, false);
    // Both values are stored before a canvas is shown, because level tiles read the level mode in
    // their OnEnable to pick the unlock counter. Every mode but 1 then goes through the vehicle
    // selection.
    PrefsManager::SetGameMode("challange");
    PrefsManager::SetLevelMode(modselect);
    if (modselect != 1) {
        OpenVehicleSelection();
        return;
    }
    // The second level mode goes straight on to the level selection.
    ZVK_PlayerSelection* selection = ZVK_PlayerSelection::instance;
    if (!selection) return;
    // SelectDogPlay only shows the level canvas, so the menu canvas has to be hidden and the
    // vehicle canvas shown here.
    SetShown(selection->dogSelectionCanvas, true);
    SetShown(selection->menuCanvas, false);
    selection->SelectDogPlay();
}

void ZVK_MainMenu::OpenVehicleSelection() {
    if (ZVK_PlayerSelection* selection = ZVK_PlayerSelection::instance)
        selection->RedirectToDogSelection();
}

// --- settings ---

void ZVK_MainMenu::QualityClick(int number) {
    // The argument is the step to take from the current choice, not the choice itself.
    currentNumberQuality = StepWrapped(currentNumberQuality, number);
    SetGraphicQuality(currentNumberQuality);
}

// The marks are passed in the order of their values, so 0 shows HMark, 1 MMark and 2 lMark, and
// the same number goes to the engine as its quality level.
void ZVK_MainMenu::SetGraphicQuality(int value) {
    PrefsManager::SetGameQuality(value);
    if (ShowOnlyMark(value, HMark, MMark, lMark)) engine::QualitySettings::SetQualityLevel(value);
    if (!isStart) ZVK_SoundManager::Click();
}

void ZVK_MainMenu::ControlClick(int number) {
    currentNumber = StepWrapped(currentNumber, number);
    SetControlls(currentNumber);
}

// The flag is tested before it is cleared, so the call made by Startevery is silent and later ones
// click. This makes SetControlls the call that ends the silent phase.
void ZVK_MainMenu::SetControlls(int value) {
    if (!isStart) ZVK_SoundManager::Click();
    ShowOnlyMark(value, arrow, steering, tild);
    isStart = false;
    PrefsManager::SetControlls(value);
}

// The toggles swap their own pair of buttons, so the one shown always says what is on.
void ZVK_MainMenu::MuteEvent() {
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(false);
    PrefsManager::SetSound(0);
    ShowSoundButtons();
}

void ZVK_MainMenu::UnMuteEvent() {
    if (auto* effects = ZVK_SoundManager::FindEffectsSource()) effects->SetEnabled(true);
    ZVK_SoundManager::Click();
    PrefsManager::SetSound(1);
    ShowSoundButtons();
}

// Turns the music on and stores 1, after which ShowMusicButtons swaps musicebuttonOff for
// musicbuttonON; ONmusic does the reverse.
void ZVK_MainMenu::OFFmusic() {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(true);
    PrefsManager::SetMusic(1);
    ShowMusicButtons();
}

void ZVK_MainMenu::ONmusic() {
    if (auto* music = ZVK_SoundManager::FindMusicSource()) music->SetEnabled(false);
    PrefsManager::SetMusic(0);
    ShowMusicButtons();
}

// Called by the slider listener from Awake with positions from 0 to 100, while the engine volume
// runs from 0 to 1: 55 shows "55%" and sets 0.55.
void ZVK_MainMenu::SettingVolume(float volumeSlider) {
    if (PercentageText) PercentageText->text = VolumeLabel(volumeSlider);
    if (volume_value) PrefsManager::SetMusic(volume_value->value());
    engine::AudioListener::SetVolume(volumeSlider / 100.0f);
}

void ZVK_MainMenu::ShowSettingsPanel() {
    SetShown(settingPannel, true);
    ZVK_SoundManager::Click();
}

void ZVK_MainMenu::BackfromSettingPannel() {
    SetShown(settingPannel, false);
    ZVK_SoundManager::Click();
}

std::string ZVK_MainMenu::VolumeLabel(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // No terminator is added by to_chars, hence the string is built from the range up to end. The
    // shortest form of a float fits well inside 32 characters, so the bare "%" is only a fallback.
    // For 12.5 the label is "12.5%".
    if (error != std::errc()) return "%";
    return std::string(buffer, end) + "%";
}

// --- dialogs and links ---

void ZVK_MainMenu::QuitBtnEvent() {
    SetShown(ExitDialog, true);
    ZVK_SoundManager::Click();
}

void ZVK_MainMenu::Yes() {
    engine::Application::Quit();
}

void ZVK_MainMenu::No() {
    SetShown(ExitDialog, false);
    ZVK_SoundManager::Click();
}

void ZVK_MainMenu::MoreGamesEvent() {
    ZVK_SoundManager::Click();
    StoreLinks::OpenDeveloperPage();
}

void ZVK_MainMenu::RateUsButtonEvent() {
    ZVK_SoundManager::Click();
    StoreLinks::OpenAppPage();
}

void ZVK_MainMenu::AcceptPolicy() {
    PrefsManager::SetPrivacyPolicy(1);
}

void ZVK_MainMenu::ShowPrivacyDialog() {}

void ZVK_MainMenu::ShowAdd() {}

void ZVK_MainMenu::Event_Privacy() {
    PlayMenuSound();
}

void ZVK_MainMenu::Event_VisitWebsite() {
    PlayMenuSound();
}

void ZVK_MainMenu::CloseAds(engine::GameObject* objectHide) {
    SetShown(objectHide, false);
    ZVK_SoundManager::Click();
}

// --- rewards ---

void ZVK_MainMenu::RewardedToUser() {
    if (rewarded) {
        if (!rewarded->children().empty())
            if (auto* label = rewarded->children().front()->GetComponent<engine::Text>())
                label->text = "You are rewarded 50 Coins.";
        rewarded->SetActive(true);
    }
    PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + kRewardedCoins);
    Invoke("offitagain", kRewardNoticeSeconds);
}

void ZVK_MainMenu::offitagain() {
    SetShown(rewarded, false);
}

// Days count from 1, and the amounts rise up to day 6, with day 7 paying the same 25000. A 0 for
// any other number tells Claim to leave the stored coins alone.
int ZVK_MainMenu::ClaimCoins(int day) {
    switch (day) {
        case 1:
            return 1000;
        case 2:
            return 2000;
        case 3:
            return 5000;
        case 4:
            return 10000;
        case 5:
            return 15000;
        case 6:
            return 25000;
        case 7:
            return 25000;
        default:
            return 0;
    }
}

// Keeps no record of the days already paid, so it counts on being called once per claimed prize.
// With 300 coins stored, day 2 leaves 2300.
void ZVK_MainMenu::Claim(int Day) {
    const int coins = ClaimCoins(Day);
    if (coins > 0) PrefsManager::SetCoinsValue(PrefsManager::GetCoinsValue() + coins);
}
