/*
 * Drives the main menu scene without a display, mostly by tapping objects by path, and checks what
 * is left in the stored preferences, the audio, the ad calls and the visible panels. A test builds
 * a MenuRig, writes the starting preferences and then calls Open, in that order, because the menu
 * applies them as it starts. From then on the rig looks objects up by path and reaches the menu
 * and the sound manager through their static access points. The audio play log shows whether an
 * action made a click.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/device/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/Main_Menu_Script_Only.h"
#include "game/frontend/StoreLinks.h"
#include "game/frontend/ZVK_MainMenu.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "support/RecordingAds.h"

using engine::GameObject;

namespace {

constexpr const char* kSettings = "MenuCanvas/SettingsPanel/Window/";
constexpr const char* kModes = "MenuCanvas/ModeSelection/Modes/Window/";

// Joins a path below the settings window, so "Volume/Slider" becomes
// "MenuCanvas/SettingsPanel/Window/Volume/Slider". The prefix already ends in a slash, so the
// argument must not start with one.
std::string Settings(const std::string& rest) {
    return kSettings + rest;
}

// The menu scene as the game reaches it: the sound manager from start-up already alive.
class MenuRig {
  public:
    // Loads the sound manager as a scene of its own, ahead of the menu, so it has to outlive the
    // scene change in Open. A failed load is recorded as a test failure, but construction goes on.
    MenuRig() {
        std::ifstream in(std::string(HT_CONTENT_DIR) + "/scenes/common/soundmanager.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(session.LoadSceneText(text.str(), "soundmanager.json"));
    }

    // Call this before Open so that the menu finds the ads object when it starts.
    // DontDestroyOnLoad carries the object across the scene load, which keeps the returned
    // reference usable for counting afterwards.
    RecordingAds& AddAds() {
        GameObject& object = session.world().CreateObject("Ads");
        session.world().DontDestroyOnLoad(object);
        return object.AddComponent<RecordingAds>();
    }

    // Loads the menu scene and runs its first frame; false (with the reasons) on errors.
    ::testing::AssertionResult Open() {
        // Returns an AssertionResult so that ASSERT_TRUE prints the load errors. Calling Open
        // again on the same rig loads the scene afresh and stands for a later visit to the menu.
        if (!session.LoadScene("ZVK_MainMenu"))
            return ::testing::AssertionFailure() << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
        // A scene can load without errors and still have no running menu, so the instance is
        // checked separately. menu() relies on it.
        if (!ZVK_MainMenu::instance) return ::testing::AssertionFailure() << "no menu started";
        return ::testing::AssertionSuccess();
    }

    ZVK_MainMenu& menu() { return *ZVK_MainMenu::instance; }
    GameObject& Object(const std::string& path) {
        GameObject* object = session.FindObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
    std::string Text(const std::string& path) {
        return Object(path).GetComponent<engine::Text>()->text;
    }
    // The session's Tap gives back an empty string on success; other text ends up in the failure
    // message.
    void Tap(const std::string& path) { EXPECT_EQ(session.Tap(path), "") << path; }
    // Counts click sounds over the whole play log. The number only means something for a single
    // tap when compared with a count taken just before it.
    int Clicks() {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == GameSounds::kClick;
        return n;
    }
    // Looked up on each call, so the result matches the sound manager's current source.
    engine::AudioSource& music() { return *ZVK_SoundManager::FindMusicSource(); }
    engine::AudioSource& effects() { return *ZVK_SoundManager::FindEffectsSource(); }

    app::HeadlessSession session;
};

}  // namespace

// --- menu start ---

TEST(MainMenuTest, StartShowsBannersAndReloadsTheInterstitialOnlyAfterTheFirstShow) {
    // Flag 5 expects no interstitial load and flag 1 expects one. The loading panel turns 5 into 1
    // when it shows an interstitial, so 5 stands for one not yet used. Each pass needs a new rig
    // because the recorded calls add up.
    for (int flag : {5, 1}) {
        SCOPED_TRACE(flag);
        MenuRig rig;
        RecordingAds& ads = rig.AddAds();
        PrefsManager::SetInterInt(flag);
        ASSERT_TRUE(rig.Open());
        EXPECT_EQ(ads.Count("showBanner1"), 1);
        EXPECT_EQ(ads.Count("showBanner2"), 1);
        EXPECT_EQ(ads.Count("hideBigBanner"), 1);
        EXPECT_EQ(ads.Count("loadInterstitialAD"), flag == 5 ? 0 : 1);
    }
}

TEST(MainMenuTest, StartWithoutAdsStillRunsTheMenu) {
    // AddAds is deliberately not called, so the menu has to start with no ads object present.
    MenuRig rig;
    PrefsManager::SetCoinsValue(1234);
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(rig.Text("MenuCanvas/CoinBadge/CoinText"), "1234");
    EXPECT_EQ(rig.Text("MenuCanvas/ModeSelection/CoinBadge/CoinOnSpin"), "1234");
    EXPECT_EQ(rig.music().clip->name(), GameSounds::kMenuMusic);
    EXPECT_TRUE(rig.music().isPlaying());
    // Starting the menu must not make a click; the music is started without one.
    EXPECT_EQ(rig.Clicks(), 0);
    // The labels follow the balance every frame.
    PrefsManager::SetCoinsValue(50);
    rig.session.RunFrames(1);
    EXPECT_EQ(rig.Text("MenuCanvas/CoinBadge/CoinText"), "50");
}

TEST(MainMenuTest, DailyRewardShowsOnTheFirstVisitOnlyAndTheReturnFlagOpensModes) {
    MenuRig rig;
    // Both flags are used up by the first Open, which sets them back to 0. The second Open then
    // reads 0 for each and leaves both panels closed.
    PrefsManager::SetComeFromSplash(1);
    PrefsManager::SetComeForModeSelection(1);
    ASSERT_TRUE(rig.Open());
    EXPECT_TRUE(rig.Shown("DailyRewardCanvas/DailyReward"));
    EXPECT_TRUE(rig.Shown("MenuCanvas/ModeSelection"));
    EXPECT_EQ(PrefsManager::GetComeFromSplash(), 0);
    EXPECT_EQ(PrefsManager::GetComeForModeSelection(), 0);

    ASSERT_TRUE(rig.Open());  // the next visit
    EXPECT_FALSE(rig.Shown("DailyRewardCanvas/DailyReward"));
    EXPECT_FALSE(rig.Shown("MenuCanvas/ModeSelection"));
}

TEST(MainMenuTest, StoredSettingsOpenWithTheirMarksAndNoClick) {
    struct Case {
        int quality;
        const char* qualityMark;
        int controls;
        const char* controlsMark;
    };
    // Every mark in the row is compared below, so a second mark left on fails as surely as a
    // missing one.
    const std::vector<std::string> qualityMarks = {"HighMark", "MediumMark", "LowMark"};
    const std::vector<std::string> controlsMarks = {"ArrowMark", "SteeringMark", "TiltMark"};
    // Quality 0, 1, 2 means High, Medium, Low, and controls 0, 1, 2 means Arrow, Steering, Tilt.
    // The rows pair different numbers, so a menu that mixed up the two settings would show the
    // wrong marks.
    for (const Case& c :
         {Case{1, "MediumMark", 2, "TiltMark"}, Case{0, "HighMark", 1, "SteeringMark"},
          Case{2, "LowMark", 0, "ArrowMark"}}) {
        SCOPED_TRACE(c.qualityMark);
        MenuRig rig;
        PrefsManager::SetGameQuality(c.quality);
        PrefsManager::SetControlls(c.controls);
        ASSERT_TRUE(rig.Open());
        rig.Tap("MenuCanvas/Buttons/Settings");
        for (const std::string& mark : qualityMarks)
            EXPECT_EQ(rig.Object(Settings("Quality/" + mark)).activeSelf(), mark == c.qualityMark);
        for (const std::string& mark : controlsMarks)
            EXPECT_EQ(rig.Object(Settings("Controls/" + mark)).activeSelf(),
                      mark == c.controlsMark);
        // The stored quality has to reach both the engine and the menu's own counter, because the
        // plus and minus buttons step on from that counter.
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.quality);
        EXPECT_EQ(rig.menu().currentNumberQuality, c.quality);
        EXPECT_EQ(rig.menu().currentNumber, c.controls);
        EXPECT_FALSE(rig.menu().isStart);
        EXPECT_EQ(rig.Clicks(), 1);  // the settings button's, none from applying the settings
    }
}

TEST(MainMenuTest, AQualityOutsideTheRangeIsKeptButChangesNothing) {
    MenuRig rig;
    // The engine starts at 1 so that an ignored 7 can be told from a corrected one: limiting it to
    // the range would give 2, and falling back to the first level would give 0.
    engine::QualitySettings::SetQualityLevel(1);
    PrefsManager::SetGameQuality(7);
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(PrefsManager::GetGameQuality(), 7);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(rig.Object(Settings("Quality/HighMark")).activeSelf());  // as the scene has it
}

TEST(MainMenuTest, QualityAndControlsStepAroundBothEnds) {
    struct Case {
        const char* row;
        int start;
        const char* button;
        int expected;
        const char* mark;
    };
    // Stepping wraps within 0 to 2: minus from 0 gives 2 and plus from 2 gives 0. The rows inside
    // the range, such as quality 0 plus to 1, check that an ordinary step moves by one.
    for (const Case& c :
         {Case{"Quality", 0, "Minus", 2, "LowMark"}, Case{"Quality", 2, "Plus", 0, "HighMark"},
          Case{"Quality", 0, "Plus", 1, "MediumMark"}, Case{"Controls", 0, "Minus", 2, "TiltMark"},
          Case{"Controls", 2, "Plus", 0, "ArrowMark"},
          Case{"Controls", 1, "Minus", 0, "ArrowMark"}}) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.start) + " " + c.button);
        MenuRig rig;
        const bool quality = std::string(c.row) == "Quality";
        if (quality)
            PrefsManager::SetGameQuality(c.start);
        else
            PrefsManager::SetControlls(c.start);
        ASSERT_TRUE(rig.Open());
        rig.Tap("MenuCanvas/Buttons/Settings");
        // Taken after the settings button, whose own click is already in the log.
        const int clicks = rig.Clicks();
        rig.Tap(Settings(std::string(c.row) + "/" + c.button));
        EXPECT_EQ(rig.Clicks(), clicks + 1);
        EXPECT_TRUE(rig.Object(Settings(std::string(c.row) + "/" + c.mark)).activeSelf());
        // A quality step has to agree in three places: the preference, the menu's counter and the
        // engine. Controls have no engine level to check.
        if (quality) {
            EXPECT_EQ(PrefsManager::GetGameQuality(), c.expected);
            EXPECT_EQ(rig.menu().currentNumberQuality, c.expected);
            EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.expected);
        } else {
            EXPECT_EQ(PrefsManager::GetControlls(), c.expected);
            EXPECT_EQ(rig.menu().currentNumber, c.expected);
        }
    }
}

// --- sound, music and volume ---

TEST(MainMenuTest, SoundToggleSwitchesTheEffectsSource) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    rig.Tap("MenuCanvas/Buttons/Settings");
    // The baseline for both taps below. Switching the sound off adds no click, while switching it
    // on again adds one.
    const int clicks = rig.Clicks();

    rig.Tap(Settings("Sound/SoundOn"));  // sound is on: this turns it off
    EXPECT_FALSE(rig.effects().enabled());
    EXPECT_EQ(PrefsManager::GetSound(), 0.0f);
    // The two buttons take turns: the visible one shows the present state, and tapping it changes
    // to the other.
    EXPECT_FALSE(rig.Shown(Settings("Sound/SoundOn")));
    EXPECT_TRUE(rig.Shown(Settings("Sound/SoundOff")));
    EXPECT_EQ(rig.Clicks(), clicks);

    rig.Tap(Settings("Sound/SoundOff"));
    EXPECT_TRUE(rig.effects().enabled());
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_TRUE(rig.Shown(Settings("Sound/SoundOn")));
    EXPECT_EQ(rig.Clicks(), clicks + 1);
}

TEST(MainMenuTest, MusicToggleSwitchesTheMusicSource) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    // The toggles sit inside the settings window, so it has to be open before they can be tapped.
    rig.Tap("MenuCanvas/Buttons/Settings");
    rig.Tap(Settings("Music/MusicOn"));
    // Switching off disables the source as well as ending playback, so switching on has to enable
    // it and start the clip again.
    EXPECT_FALSE(rig.music().enabled());
    EXPECT_FALSE(rig.music().isPlaying());
    EXPECT_EQ(PrefsManager::GetMusic(), 0.0f);
    EXPECT_TRUE(rig.Shown(Settings("Music/MusicOff")));

    rig.Tap(Settings("Music/MusicOff"));
    EXPECT_TRUE(rig.music().enabled());
    EXPECT_TRUE(rig.music().isPlaying());  // the menu music starts again
    EXPECT_EQ(PrefsManager::GetMusic(), 1.0f);
    EXPECT_TRUE(rig.Shown(Settings("Music/MusicOn")));
}

TEST(MainMenuTest, StoredOffValuesShowTheOffButtonsAndTheSourcesStartEnabled) {
    MenuRig rig;
    // Starting from disabled sources makes the last two checks count: they pass only if opening
    // the menu enabled both again, even though the stored values are 0.
    ZVK_SoundManager::Instance->OffPlayTimmerSound();  // both sources off, as after a timer
    PrefsManager::SetMusic(0);
    PrefsManager::SetSound(0);
    ASSERT_TRUE(rig.Open());
    // activeSelf is used because this test does not open the settings window; Shown would also
    // depend on the parents.
    EXPECT_TRUE(rig.Object(Settings("Music/MusicOff")).activeSelf());
    EXPECT_FALSE(rig.Object(Settings("Music/MusicOn")).activeSelf());
    EXPECT_TRUE(rig.Object(Settings("Sound/SoundOff")).activeSelf());
    EXPECT_FALSE(rig.Object(Settings("Sound/SoundOn")).activeSelf());
    EXPECT_TRUE(rig.music().enabled());
    EXPECT_TRUE(rig.effects().enabled());
}

TEST(MainMenuTest, VolumeSliderSetsLabelStoredValueAndListener) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    EXPECT_EQ(rig.Text(Settings("Volume/Percentage")), "100%");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);

    // The slider works in percent. A value of 55 gives the label "55%", a listener volume of 55 /
    // 100 = 0.55 and a stored value of 55.
    rig.Object(Settings("Volume/Slider")).GetComponent<engine::Slider>()->SetValue(55.0f);
    EXPECT_EQ(rig.Text(Settings("Volume/Percentage")), "55%");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.55f);
    // This is the same preference that the music toggle sets to 0 or 1; the slider stores its raw
    // percentage there.
    EXPECT_FLOAT_EQ(PrefsManager::GetMusic(), 55.0f);

    // A fraction is printed only when there is one: 55.5 gives "55.5%", while 0 gives "0%" with no
    // decimals. The function is static and needs no running menu.
    EXPECT_EQ(ZVK_MainMenu::VolumeLabel(55.5f), "55.5%");
    EXPECT_EQ(ZVK_MainMenu::VolumeLabel(0.0f), "0%");
}

// --- dialogs, modes and links ---

TEST(MainMenuTest, QuitDialogNoHidesWithAClickAndYesQuits) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    // Opening the dialog is the first click and No is the second. The quit request must stay unset
    // until Yes is tapped.
    rig.Tap("MenuCanvas/Buttons/Quit");
    EXPECT_TRUE(rig.Shown("MenuCanvas/ExitDialog"));
    EXPECT_EQ(rig.Clicks(), 1);
    rig.Tap("MenuCanvas/ExitDialog/Window/No");
    EXPECT_FALSE(rig.Shown("MenuCanvas/ExitDialog"));
    EXPECT_EQ(rig.Clicks(), 2);
    EXPECT_FALSE(rig.session.world().quitRequested());

    // The dialog was hidden by No, so it has to be opened again before Yes can be reached.
    rig.Tap("MenuCanvas/Buttons/Quit");
    rig.Tap("MenuCanvas/ExitDialog/Window/Yes");
    EXPECT_TRUE(rig.session.world().quitRequested());
}

TEST(MainMenuTest, FreeModeButtonStoresFreeWhichIsNotFreePlay) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    rig.Tap("MenuCanvas/Buttons/Play");
    EXPECT_TRUE(rig.Shown("MenuCanvas/ModeSelection"));
    rig.Tap("MenuCanvas/ModeSelection/Window/FreeMode");
    // The capital letter decides this: the stored text is "Free" and IsFreeMode does not accept
    // it. Changing either spelling would change which mode the button leads to.
    EXPECT_EQ(PrefsManager::GetGameMode(), "Free");
    EXPECT_FALSE(PrefsManager::IsFreeMode());
    // On to the vehicle selection.
    EXPECT_TRUE(rig.Shown("SelectionCanvas/Garage"));
    EXPECT_FALSE(rig.Shown("MenuCanvas"));
    // One click for Play and one for FreeMode; moving on to the next canvas adds none.
    EXPECT_EQ(rig.Clicks(), 2);
}

TEST(MainMenuTest, LevelModeButtonsStoreTheModeAndOpenTheNextScreen) {
    struct Case {
        const char* button;
        int mode;
        bool levelSelection;  // the second mode skips the vehicle selection
    };
    // The buttons store 0, 1 and 2 as the level mode. LevelMode and LevelModes are different
    // buttons: the second opens the window that holds the first.
    for (const Case& c :
         {Case{"LevelMode", 0, false}, Case{"Snow", 1, true}, Case{"Desert", 2, false}}) {
        SCOPED_TRACE(c.button);
        MenuRig rig;
        ASSERT_TRUE(rig.Open());
        rig.Tap("MenuCanvas/Buttons/Play");
        rig.Tap("MenuCanvas/ModeSelection/Window/LevelModes");
        EXPECT_TRUE(rig.Shown("MenuCanvas/ModeSelection/Modes"));
        rig.Tap(std::string(kModes) + c.button);
        // The whole canvas is hidden by now, so Shown would be false in any case. activeSelf
        // proves that the modes window itself was closed and will not be open on return.
        EXPECT_FALSE(rig.Object("MenuCanvas/ModeSelection/Modes").activeSelf());
        // The stored mode is spelled this way, so code comparing against it has to use the same
        // letters.
        EXPECT_EQ(PrefsManager::GetGameMode(), "challange");
        EXPECT_EQ(PrefsManager::GetLevelMode(), c.mode);
        EXPECT_FALSE(rig.Shown("MenuCanvas"));
        EXPECT_TRUE(rig.Shown("SelectionCanvas/Garage"));
        // The garage is active in all three rows; LevelCanvas comes on as well only for Snow, mode
        // 1.
        EXPECT_EQ(rig.Shown("LevelCanvas"), c.levelSelection);
    }
}

TEST(MainMenuTest, StoreButtonsOpenTheDeveloperAndAppPages) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    rig.Tap("MenuCanvas/Buttons/MoreGames");
    rig.Tap("MenuCanvas/Buttons/RateUs");
    // The device records the opened addresses, and the whole list is compared, so order and number
    // count as well as the text.
    EXPECT_EQ(engine::Device::Current()->app().openedUrls,
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/developer?id=Houndtown+Games",
                  "https://play.google.com/store/apps/details?id=com.houndtown.game"}));
    EXPECT_EQ(rig.Clicks(), 2);
}

TEST(MainMenuTest, PrivacyAcceptIsStoredAndCloses) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    // Switched on by hand, so the test does not depend on when the menu would show the dialog.
    rig.Object("MenuCanvas/PrivacyDialog").SetActive(true);
    rig.Tap("MenuCanvas/PrivacyDialog/Window/Accept");
    EXPECT_EQ(PrefsManager::GetPrivacyPolicy(), 1);
    EXPECT_FALSE(rig.Shown("MenuCanvas/PrivacyDialog"));
}

// --- rewards ---

TEST(MainMenuTest, ClaimPaysTheDaysPrize) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    // Days 1 to 7 pay, with 6 and 7 worth the same. Days 0 and 8 lie just outside and must pay
    // nothing.
    const std::vector<std::pair<int, int>> prizes = {{0, 0},     {1, 1000},  {2, 2000},
                                                     {3, 5000},  {4, 10000}, {5, 15000},
                                                     {6, 25000}, {7, 25000}, {8, 0}};
    for (auto [day, coins] : prizes) {
        SCOPED_TRACE(day);
        // Reset for each row so that prizes do not pile up. Starting at 100 also shows that the
        // prize is added and not just stored: day 3 gives 100 + 5000 = 5100.
        PrefsManager::SetCoinsValue(100);
        rig.menu().Claim(day);
        EXPECT_EQ(PrefsManager::GetCoinsValue(), 100 + coins);
    }
}

TEST(MainMenuTest, ThePanelsClaimReachesTheMenuOnlyWhileItIsActive) {
    for (bool menuActive : {true, false}) {
        SCOPED_TRACE(menuActive);
        MenuRig rig;
        // Makes the daily reward panel appear, since its claim button has to be tapped.
        PrefsManager::SetComeFromSplash(1);
        ASSERT_TRUE(rig.Open());
        PrefsManager::SetCoinsValue(0);
        // The reward panel is on another canvas and can still be tapped with the menu's canvas
        // off. The claim then pays nothing, whereas with the menu active it pays 1000, the prize
        // for day 1.
        rig.Object("MenuCanvas").SetActive(menuActive);
        rig.Tap("DailyRewardCanvas/DailyReward/Window/ClaimButton");
        EXPECT_EQ(PrefsManager::GetCoinsValue(), menuActive ? 1000 : 0);
    }
}

TEST(MainMenuTest, RewardedNoticeAddsFiftyCoinsAndHidesAfterTwoSeconds) {
    MenuRig rig;
    ASSERT_TRUE(rig.Open());
    PrefsManager::SetCoinsValue(10);
    // Runs the method by name on the object. The balance goes from 10 to 60.
    EXPECT_EQ(rig.session.Call("MenuCanvas", "ZVK_MainMenu.RewardedToUser"), "");
    EXPECT_TRUE(rig.Shown("MenuCanvas/rewarded"));
    EXPECT_EQ(rig.Text("MenuCanvas/rewarded/Message"), "You are rewarded 50 Coins.");
    EXPECT_EQ(PrefsManager::GetCoinsValue(), 60);
    // The checks fall on both sides of the two-second limit: 1.9 seconds is still before it, and
    // 0.2 more makes 2.1.
    EXPECT_EQ(rig.session.RunGameSeconds(1.9), "");
    EXPECT_TRUE(rig.Shown("MenuCanvas/rewarded"));
    EXPECT_EQ(rig.session.RunGameSeconds(0.2), "");
    EXPECT_FALSE(rig.Shown("MenuCanvas/rewarded"));
}

TEST(MainMenuTest, TheMenuSceneLiftsTheAudioPause) {
    MenuRig rig;
    // Set before Open, because the pause belongs to the listener as a whole and has to be lifted
    // by the scene's start.
    engine::AudioListener::SetPause(true);
    ASSERT_TRUE(rig.Open());
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_NE(Main_Menu_Script_Only::Main_INS, nullptr);
}
