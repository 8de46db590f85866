/*
 * Checks the settings panel against the state it controls: stored preferences, quality level,
 * steering flags, the listener, and the music and effects sources. SettingsRig first loads the
 * sound manager's scene from the content directory, and Open then loads a panel scene that
 * PanelScene writes as JSON. Preferences set between those two steps are what the panel applies
 * when it activates; later changes go through its methods or the slider. Tests read back marks,
 * labels, sources and the number of click sounds.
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
#include "engine/device/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsManager.h"
#include "game/frontend/Seeting.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/ZVK_SoundManager.h"
#include "packages/vehicle/VehicleControllerSettings.h"

using engine::GameObject;

namespace {

// A bare settings panel: marks, the four toggle buttons, the volume slider and its label.
std::string PanelScene(bool isStart) {
    // Makes a scene reference to a child of the panel: ref("Low") gives {"ref": "Panel/Low"}.
    auto ref = [](const char* name) { return std::string("{\"ref\": \"Panel/") + name + "\"}"; };
    std::string fields = "\"isStart\": " + std::string(isStart ? "true" : "false");
    // Each of these fields has the same name as the child it points to, so one list can supply
    // both. A name changed here must also change in the child lists below.
    for (const char* name : {"Low", "Med", "High", "Arrow", "Tild", "Setring", "musicbuttonON",
                             "musicebuttonOff", "SounButtonON", "SoundButtonOFF"})
        fields += std::string(", \"") + name + "\": " + ref(name);
    fields += ", \"volume_value\": " + ref("Volume") + ", \"PercentageText\": " + ref("Label");
    std::string children;
    // Every entry ends in a comma, which stays valid JSON only because Volume and Label always
    // follow.
    for (const char* name : {"Low", "Med", "High", "Arrow", "Tild", "Setring"})
        children += std::string("{\"name\": \"") + name + "\"},";
    // The toggles need a Button component, while the marks above are bare objects that are only
    // shown or hidden.
    for (const char* name : {"musicbuttonON", "musicebuttonOff", "SounButtonON", "SoundButtonOFF"})
        children +=
            std::string("{\"name\": \"") + name + "\", \"components\": [{\"type\": \"Button\"}]},";
    // The slider runs over whole numbers from 0 to 100, the same scale on which the tests store
    // the music volume.
    children +=
        "{\"name\": \"Volume\", \"components\": [{\"type\": \"Slider\", \"fields\": "
        "{\"minValue\": 0, \"maxValue\": 100, \"wholeNumbers\": true}}]},"
        "{\"name\": \"Label\", \"components\": [{\"type\": \"Text\"}]}";
    return "{\"objects\": [{\"name\": \"Panel\", \"components\": [{\"type\": \"Seeting\", "
           "\"fields\": {" +
           fields + "}}], \"children\": [" + children + "]}]}";
}

class SettingsRig {
  public:
    SettingsRig() {
        std::ifstream in(std::string(HT_CONTENT_DIR) + "/scenes/common/soundmanager.json");
        std::stringstream text;
        text << in.rdbuf();
        // The sources must exist before a panel opens. EXPECT is used because a constructor cannot
        // contain ASSERT, so a failed load is reported and the test still goes on.
        EXPECT_TRUE(session.LoadSceneText(text.str(), "soundmanager.json"));
    }
    ::testing::AssertionResult Open(bool isStart = false) {
        // The load errors are put into the result, so a failed ASSERT_TRUE(rig.Open()) prints why
        // the panel could not be loaded.
        if (!session.LoadSceneText(PanelScene(isStart), "panel.json"))
            return ::testing::AssertionFailure() << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
        return ::testing::AssertionSuccess();
    }
    Seeting& panel() { return *Object("Panel").GetComponent<Seeting>(); }
    GameObject& Object(const std::string& path) { return *session.FindObject(path); }
    bool Shown(const char* child) { return Object(std::string("Panel/") + child).activeSelf(); }
    engine::Slider& slider() { return *Object("Panel/Volume").GetComponent<engine::Slider>(); }
    std::string label() { return Object("Panel/Label").GetComponent<engine::Text>()->text; }
    // Both source accessors dereference the result unchecked, so they depend on the sound
    // manager's scene having loaded.
    engine::AudioSource& music() { return *ZVK_SoundManager::FindMusicSource(); }
    engine::AudioSource& effects() { return *ZVK_SoundManager::FindEffectsSource(); }
    int Clicks() {
        int n = 0;
        // The log covers the whole session, so clicks made while the panel opened are counted
        // along with later ones.
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == GameSounds::kClick;
        return n;
    }

    app::HeadlessSession session;
};

}  // namespace

TEST(SettingsTest, ActivationAppliesTheStoredControlsToTheVehicleController) {
    struct Case {
        int controls;
        const char* mark;
        bool accelerometer;
        bool wheel;
    };
    for (const Case& c : {Case{0, "Arrow", false, false}, Case{1, "Setring", false, true},
                          Case{2, "Tild", true, false}}) {
        SCOPED_TRACE(c.controls);
        SettingsRig rig;
        // These flags are static and keep their values between rigs. Each is set to the opposite
        // of what is expected, so a pass proves that opening the panel wrote it.
        VehicleControllerSettings::useAccelerometerForSteering = !c.accelerometer;
        VehicleControllerSettings::useSteeringWheelForSteering = !c.wheel;
        PrefsManager::SetControlls(c.controls);
        ASSERT_TRUE(rig.Open());
        // All three marks are checked, so exactly the one belonging to the stored control may be
        // visible.
        for (const char* mark : {"Arrow", "Setring", "Tild"})
            EXPECT_EQ(rig.Shown(mark), std::string(mark) == c.mark) << mark;
        EXPECT_EQ(VehicleControllerSettings::useAccelerometerForSteering, c.accelerometer);
        EXPECT_EQ(VehicleControllerSettings::useSteeringWheelForSteering, c.wheel);
        EXPECT_EQ(PrefsManager::GetControlls(), c.controls);
    }
}

TEST(SettingsTest, AnUnknownControllerHidesTheMarksAndStoresNothing) {
    SettingsRig rig;
    PrefsManager::SetControlls(2);
    ASSERT_TRUE(rig.Open());
    // Control 2 had shown Tild when the panel opened, so this call has a visible mark to hide
    // while the stored 2 must survive.
    rig.panel().ChangeController(9);
    for (const char* mark : {"Arrow", "Setring", "Tild"}) EXPECT_FALSE(rig.Shown(mark)) << mark;
    EXPECT_EQ(PrefsManager::GetControlls(), 2);
    EXPECT_TRUE(VehicleControllerSettings::useAccelerometerForSteering);  // left as it was
}

TEST(SettingsTest, QualityOnActivationClicksUnlessTheSceneSaysStart) {
    for (bool isStart : {false, true}) {
        SCOPED_TRACE(isStart);
        SettingsRig rig;
        PrefsManager::SetGameQuality(1);
        ASSERT_TRUE(rig.Open(isStart));
        EXPECT_TRUE(rig.Shown("Med"));
        EXPECT_FALSE(rig.Shown("Low"));
        EXPECT_FALSE(rig.Shown("High"));
        EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
        // Applying the stored quality on opening plays one click, and isStart suppresses it.
        EXPECT_EQ(rig.Clicks(), isStart ? 0 : 1);
    }
}

TEST(SettingsTest, ActivationSetsTheListenerToTheStoredValueAsItIs) {
    struct Case {
        float stored;
        float listener;  // the stored 0..100, limited to the listener's 0..1
        float musicVolume;
        const char* label;
    };
    // The middle row separates the two volumes: a stored 55 is cut to 1.0 for the listener, while
    // the music source gets 55 / 100 = 0.55. For 0 the slider does not move, so the music keeps
    // 1.0 and the label stays blank.
    for (const Case& c :
         {Case{100, 1.0f, 1.0f, "100%"}, Case{55, 1.0f, 0.55f, "55%"}, Case{0, 0.0f, 1.0f, ""}}) {
        SCOPED_TRACE(c.stored);
        SettingsRig rig;
        // The value must be stored before Open, because the panel reads it as it activates.
        PrefsManager::SetMusic(c.stored);
        ASSERT_TRUE(rig.Open());
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.listener);
        EXPECT_FLOAT_EQ(rig.slider().value(), c.stored);
        // The slider's change (none for 0, where it already stands) reports through SettingVolume.
        EXPECT_FLOAT_EQ(rig.music().volume, c.musicVolume);
        EXPECT_EQ(rig.label(), c.label);
    }
}

TEST(SettingsTest, VolumeSetsTheMusicSourceNotTheListener) {
    SettingsRig rig;
    ASSERT_TRUE(rig.Open());
    // This is set after Open, since activation writes the listener itself. The value 0.8 differs
    // from the 0.3 the slider gives the music, so a mix-up of the two would show.
    engine::AudioListener::SetVolume(0.8f);
    rig.slider().SetValue(30.0f);
    EXPECT_EQ(rig.label(), "30%");
    EXPECT_FLOAT_EQ(PrefsManager::GetMusic(), 30.0f);
    EXPECT_FLOAT_EQ(rig.music().volume, 0.3f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
}

TEST(SettingsTest, TogglesSwitchTheSourcesAndTheirButtons) {
    SettingsRig rig;
    // Both toggles are stored as on, so the panel opens with its ON buttons showing and the mute
    // calls have something to change.
    PrefsManager::SetSound(1);
    PrefsManager::SetMusic(1);
    // Opening with isStart true plays no click, so the counts below contain only what the toggles
    // add.
    ASSERT_TRUE(rig.Open(true));
    EXPECT_TRUE(rig.Shown("SounButtonON"));
    EXPECT_TRUE(rig.Shown("musicbuttonON"));

    rig.panel().MuteEvent();
    rig.panel().ONmusic();
    // Muting disables the source components, so unlike the slider it does not work through their
    // volume.
    EXPECT_FALSE(rig.effects().enabled());
    EXPECT_FALSE(rig.music().enabled());
    EXPECT_EQ(PrefsManager::GetSound(), 0.0f);
    EXPECT_EQ(PrefsManager::GetMusic(), 0.0f);
    EXPECT_TRUE(rig.Shown("SoundButtonOFF"));
    EXPECT_TRUE(rig.Shown("musicebuttonOff"));
    EXPECT_EQ(rig.Clicks(), 0);

    rig.panel().UnMuteEvent();
    rig.panel().OFFmusic();
    EXPECT_TRUE(rig.effects().enabled());
    EXPECT_TRUE(rig.music().enabled());
    EXPECT_EQ(PrefsManager::GetSound(), 1.0f);
    EXPECT_EQ(PrefsManager::GetMusic(), 1.0f);
    EXPECT_TRUE(rig.Shown("SounButtonON"));
    EXPECT_TRUE(rig.Shown("musicbuttonON"));
    EXPECT_EQ(rig.Clicks(), 1);  // only unmuting clicks
}
