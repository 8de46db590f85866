/*
 * Runs the shipped sound manager in a headless session and checks what it does to its two audio
 * sources, the world's volumes and the stored preferences. The fixture loads the scene text, steps
 * one frame and then reaches the manager through its static Instance, so a test must call
 * LoadSoundManager before it uses the accessors. Plays are judged by the audio service's play log.
 * The preference test opens its own session for each case, and the last tests work directly on
 * clips and the shared clip library.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/HeadlessSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/PrefsManager.h"
#include "game/gameplay/GameSounds.h"
#include "game/gameplay/ZVK_SoundManager.h"

using engine::AudioSource;

namespace {

// A file that can't be opened gives an empty string rather than an error, so a wrong path shows up
// later, when the text is used.
std::string ReadContent(const std::string& relative) {
    std::ifstream in(std::string(HT_CONTENT_DIR) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Read from disk on first use and then kept. The static keeps the returned reference valid for the
// rest of the run.
const std::string& SoundManagerScene() {
    static const std::string text = ReadContent("scenes/common/soundmanager.json");
    return text;
}

// The shipped sound manager, with one field changed.
std::string SoundManagerSceneWith(const std::string& from, const std::string& to) {
    std::string text = SoundManagerScene();
    // Replaces the first match and no later ones. Text that lacks `from` comes back unchanged.
    auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SoundManagerTest : public ::testing::Test {
  protected:
    // Returns void because gtest's ASSERT macros need it. The frame between the load and the
    // Instance check gives the scene's components a chance to start.
    void LoadSoundManager(const std::string& text = SoundManagerScene()) {
        ASSERT_TRUE(session.LoadSceneText(text, "soundmanager.json"))
            << ::testing::PrintToString(session.loadErrors());
        session.RunFrames(1);
        ASSERT_NE(ZVK_SoundManager::Instance, nullptr);
    }
    // This accessor and the two below dereference pointers, so they are valid once
    // LoadSoundManager has passed.
    ZVK_SoundManager& sounds() { return *ZVK_SoundManager::Instance; }
    AudioSource& music() { return *sounds().musicSource(); }
    AudioSource& effects() { return *sounds().effectsSource(); }
    // Adds one for each log record whose clip name equals `clip`, so a sound still counts after
    // another has cut it off.
    int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& record : session.world().Service<engine::Audio>().PlayLog())
            n += record.clip == clip;
        return n;
    }

    app::HeadlessSession session;
};

}  // namespace

TEST_F(SoundManagerTest, TheShippedManagerHasItsSourcesAndClips) {
    LoadSoundManager();
    ASSERT_NE(sounds().musicSource(), nullptr);
    ASSERT_NE(sounds().effectsSource(), nullptr);
    // The settings screens reach the same two sources through the tag.
    EXPECT_EQ(ZVK_SoundManager::FindMusicSource(), sounds().musicSource());
    EXPECT_EQ(ZVK_SoundManager::FindEffectsSource(), sounds().effectsSource());
    for (const auto& clip : {sounds().BgSound, sounds().menuSound, sounds().click,
                             sounds().LevelComplete, sounds().levelFail, sounds().timer}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.0f) << clip->name();
    }
    EXPECT_GT(sounds().menuSound->length(), 5.0f);  // a melody, not a beep
    EXPECT_GT(sounds().BgSound->length(), 5.0f);
}

TEST_F(SoundManagerTest, SurvivesSceneLoadsAndASecondManagerGoes) {
    LoadSoundManager();
    // Kept as an address, so the checks below can tell the same manager from a new one with equal
    // contents.
    ZVK_SoundManager* first = &sounds();
    sounds().PlayAudio(sounds().menuSound);

    // A scene that brings its own manager, then the menu scene: the first one stays current.
    ASSERT_TRUE(session.LoadSceneText(SoundManagerScene(), "again.json"));
    // The newcomer gets two frames to go before the tagged objects are counted. A count of 1 then
    // means no second manager was left behind.
    session.RunFrames(2);
    EXPECT_EQ(ZVK_SoundManager::Instance, first);
    EXPECT_EQ(session.world().FindGameObjectsWithTag("SoundManager").size(), 1u);
    ASSERT_TRUE(session.LoadScene("ZVK_MainMenu"))
        << ::testing::PrintToString(session.loadErrors());
    session.RunFrames(2);
    EXPECT_EQ(ZVK_SoundManager::Instance, first);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().clip, sounds().menuSound);
}

TEST_F(SoundManagerTest, EffectsCutEachOtherAndMusicPlaysFromTheStart) {
    LoadSoundManager();
    sounds().PlayAudio(sounds().BgSound);
    // Thirty frames move the playhead off zero. Without them the later check for time 0 would
    // prove nothing about PlayAudio starting from the beginning.
    session.RunFrames(30);
    EXPECT_GT(music().time(), 0.0f);
    sounds().PlayAudio(sounds().menuSound);
    EXPECT_EQ(music().clip, sounds().menuSound);
    EXPECT_EQ(music().time(), 0.0f);

    sounds().PlayOneShotSounds(sounds().click);
    session.RunFrames(1);
    sounds().PlayOneShotSounds(sounds().click);
    EXPECT_EQ(Plays(GameSounds::kClick), 2);
    EXPECT_EQ(effects().time(), 0.0f);  // the second click restarted the source
    EXPECT_TRUE(music().isPlaying());   // effects never touch the music

    // The fail sound uses the same effects source as the click, but it also stops the music.
    sounds().PlayOneShotSoundsFail(sounds().levelFail);
    EXPECT_EQ(effects().clip, sounds().levelFail);
    EXPECT_FALSE(music().isPlaying());
}

TEST_F(SoundManagerTest, PauseMutesAndResumeUnmutes) {
    LoadSoundManager();
    sounds().PlayAudio(sounds().BgSound);
    // Pausing sets two separate states on the music source, paused and muted, and PlayBgSound has
    // to undo both.
    sounds().PusaeBgSound();
    EXPECT_TRUE(music().isPaused());
    EXPECT_TRUE(music().mute);
    sounds().PlayBgSound();
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(music().mute);
}

TEST_F(SoundManagerTest, TimerTicksLoopAtHalfVolumeUntilSwitchedOff) {
    LoadSoundManager();
    // Music is started first so that finding it stopped below is the timer's doing.
    sounds().PlayAudio(sounds().BgSound);
    sounds().PlayTimmerSound();
    EXPECT_EQ(effects().clip, sounds().timer);
    EXPECT_TRUE(effects().loop);
    EXPECT_FLOAT_EQ(effects().volume, 0.5f);
    EXPECT_TRUE(effects().isPlaying());
    EXPECT_FALSE(music().isPlaying());

    // Switching the timer off disables both sources, the music included, and also drops the
    // effects volume from 0.5 to 0.
    sounds().OffPlayTimmerSound();
    EXPECT_FALSE(effects().enabled());
    EXPECT_FALSE(music().enabled());
    EXPECT_FLOAT_EQ(effects().volume, 0.0f);
    EXPECT_FALSE(effects().isPlaying());
    // Both stay off until a settings toggle turns them on: a click is not heard.
    sounds().PlayClick();
    EXPECT_EQ(Plays(GameSounds::kClick), 0);
}

// The sound and music switches are heard at once, in every sound of their kind: the sound
// switch reaches the world's sources (an engine, a bark), not only the manager's effects.
TEST_F(SoundManagerTest, TheSwitchesSetTheirKindsVolumeFromTheNextFrame) {
    LoadSoundManager();
    auto& audio = session.world().Service<engine::Audio>();
    EXPECT_TRUE(music().music);
    // The stored numbers act as switches, not levels: sound 0.5 and music 40 both give full volume
    // 1, and 0 gives silence. The mixed rows show that neither switch moves the other's volume.
    const struct {
        float sound, music, effectsVolume, musicVolume;
    } cases[] = {{0, 100, 0, 1}, {1, 100, 1, 1}, {1, 0, 1, 0}, {0.5f, 40, 1, 1}};
    for (const auto& c : cases) {
        PrefsManager::SetSound(c.sound);
        PrefsManager::SetMusic(c.music);
        // The new values reach the audio service during a frame, so one must run before the
        // volumes are read.
        session.RunFrames(1);
        EXPECT_EQ(audio.effectsVolume(), c.effectsVolume) << c.sound << " " << c.music;
        EXPECT_EQ(audio.musicVolume(), c.musicVolume) << c.sound << " " << c.music;
    }
}

TEST(SoundManagerPrefsTest, DeletePrefsSwitchEmptiesTheWholeStore) {
    struct Case {
        const char* name;
        bool deletePrefs;
        bool duplicate;  // the switch is on a second manager, which goes before it acts
        bool erased;
    };
    for (const Case& c : {Case{"off", false, false, false}, Case{"on", true, false, true},
                          Case{"on a duplicate", true, true, false}}) {
        SCOPED_TRACE(c.name);
        // A new session for each case, so an erased store can't affect the next one.
        app::HeadlessSession fresh;
        engine::PreferenceStore& store = fresh.prefs();
        // Two keys go in through PrefsManager and two straight into the store, one of them a name
        // no setter here uses. An erase limited to known settings would leave that one behind.
        PrefsManager::SetCoinsValue(900);
        PrefsManager::SetGameMode("free");
        store.SetFloat("Music", 0.0f);
        store.SetString("anything", "kept?");
        const std::string switched =
            SoundManagerSceneWith("\"isDeletePrefs\": false", "\"isDeletePrefs\": true");
        // The unswitched manager loads first and becomes the current one, which makes the switched
        // manager below the duplicate.
        if (c.duplicate) {
            ASSERT_TRUE(fresh.LoadSceneText(SoundManagerScene(), "first.json"));
        }
        ASSERT_TRUE(fresh.LoadSceneText(c.deletePrefs ? switched : SoundManagerScene(), "s.json"));
        fresh.RunFrames(1);
        for (const char* key : {"COINSEARNED", "GameMode", "Music", "anything"}) {
            EXPECT_EQ(store.HasKey(key), !c.erased) << key;
        }
        // Coins read as 0 once their key is gone, against the 900 stored above.
        EXPECT_EQ(PrefsManager::GetCoinsValue(), c.erased ? 0 : 900);
    }
}

TEST(GameSoundsTest, ClipsAreRegisteredByNameAndRebuildTheSame) {
    auto& library = engine::AudioClipLibrary::Shared();
    // This pointer keeps the old clip alive after Remove, so its samples can still be compared
    // with the rebuilt ones.
    auto before = library.Find(GameSounds::kMenuMusic);
    ASSERT_NE(before, nullptr);
    library.Remove(GameSounds::kMenuMusic);
    // Also puts the clip back into the shared library, which other tests in the process use.
    GameSounds::Register();
    auto after = library.Find(GameSounds::kMenuMusic);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->samples(), before->samples());
    for (const char* name : {GameSounds::kGameplayMusic, GameSounds::kClick, GameSounds::kComplete,
                             GameSounds::kFail, GameSounds::kTimerTick}) {
        EXPECT_TRUE(library.Contains(name)) << name;
    }
    // ASSERT stops at the first sample out of range instead of reporting thousands.
    for (float s : after->samples()) ASSERT_LE(std::abs(s), 1.0f);
}

TEST(GameSoundsTest, SequenceJoinsNotesAndRests) {
    using Wave = engine::AudioClip::Wave;
    // Two beats at 60 bpm: one second of tone, one of silence.
    auto clip = GameSounds::Sequence("seq", Wave::Sine, {{440.0f, 1}, {0.0f, 1}}, 60.0f);
    EXPECT_EQ(clip->frames(), static_cast<size_t>(2 * GameSounds::kSampleRate));
    // Frame kSampleRate is the one-second mark, so 100 frames later lies inside the rest.
    EXPECT_EQ(clip->Sample(GameSounds::kSampleRate + 100, 0), 0.0f);
    float loudest = 0.0f;
    // Looks at the first second alone, where the 440 Hz note is.
    for (size_t i = 0; i < static_cast<size_t>(GameSounds::kSampleRate); ++i)
        loudest = std::max(loudest, std::abs(clip->Sample(i, 0)));
    EXPECT_GT(loudest, 0.1f);
}
