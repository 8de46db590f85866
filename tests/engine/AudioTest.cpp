/*
 * Checks sound playback without a sound card, by looking at the list of active voices and the log
 * of plays that the Audio service keeps. The fixture steps frames of a sixtieth of a second, and
 * voices advance and end as those frames pass. Volumes are read back as the product of all
 * settings that apply. Further tests cover the clips themselves: synthesizing them, reading WAV
 * files written to a temporary directory, and finding them by name through the shared library.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavReader.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflection/TypeOf.h"
#include "support/StepClock.h"

using namespace engine;

namespace {

// At 8000 samples per second, the 0.1 s click has 800 frames.
std::shared_ptr<const AudioClip> Tone(std::string name, float seconds) {
    return AudioClip::Synthesize(std::move(name), AudioClip::Wave::Sine, seconds, 440.0f, 8000);
}

class AudioTest : public ::testing::Test {
  protected:
    // The source is added without a clip, so nothing plays until a test gives it one and starts
    // it.
    AudioSource& MakeSource(const std::string& name) {
        auto& source = world.CreateObject(name).AddComponent<AudioSource>();
        return source;
    }
    Audio& audio() { return world.Service<Audio>(); }

    ManualClock clock;
    World world{clock};
    testing_support::StepClock frames{clock, world};
    std::shared_ptr<const AudioClip> oneSecond = Tone("one", 1.0f);
    std::shared_ptr<const AudioClip> click = Tone("click", 0.1f);
};

}  // namespace

TEST_F(AudioTest, OneShotsLayerAreRecordedAndEndWithTheirClip) {
    // Run first so that the recorded frame number is 3 and cannot be mistaken for a default of 0.
    frames.Frames(3);
    AudioSource& effects = MakeSource("Effects");
    effects.volume = 0.8f;
    effects.PlayOneShot(click, 0.5f);
    effects.PlayOneShot(click);

    ASSERT_EQ(audio().PlayLog().size(), 2u);
    const AudioPlayRecord& first = audio().PlayLog().front();
    EXPECT_EQ(first.clip, "click");
    EXPECT_EQ(first.objectPath, "Effects");
    EXPECT_EQ(first.sourceId, effects.id());
    EXPECT_EQ(first.frame, 3);
    EXPECT_TRUE(first.oneShot);

    auto voices = audio().ActiveVoices();
    ASSERT_EQ(voices.size(), 2u);  // one-shots mix; the second does not cut the first
    // The one-shot's own scale multiplies the source volume: 0.8 * 0.5 = 0.4. The second has the
    // default scale of 1 and stays at 0.8.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.8f);
    EXPECT_TRUE(effects.isPlaying());

    frames.Frames(7);  // 0.117 s > 0.1 s
    EXPECT_TRUE(audio().ActiveVoices().empty());
    EXPECT_FALSE(effects.isPlaying());
}

TEST_F(AudioTest, PlayOfANewClipCutsThePreviousOne) {
    AudioSource& music = MakeSource("Music");
    music.clip = oneSecond;
    music.Play();
    // 12 frames are 12/60 = 0.2 s.
    frames.Frames(12);
    EXPECT_NEAR(music.time(), 0.2f, 1e-4f);

    music.clip = click;
    music.Play();
    auto voices = audio().ActiveVoices();
    // Unlike one-shots, a source has a single main voice, so the second Play replaces the first
    // and its time starts again from 0. The log still keeps both plays.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, click);
    EXPECT_EQ(music.time(), 0.0f);
    ASSERT_EQ(audio().PlayLog().size(), 2u);
    EXPECT_EQ(audio().PlayLog()[0].clip, "one");
    EXPECT_EQ(audio().PlayLog()[1].clip, "click");
    EXPECT_FALSE(audio().PlayLog()[1].oneShot);

    music.PlayOneShot(oneSecond);
    music.Stop();  // the main clip and its one-shots
    EXPECT_TRUE(audio().ActiveVoices().empty());
}

TEST_F(AudioTest, EffectiveVolumeIsSourceTimesListenerAndZeroWhenMuted) {
    // Each row gives the three inputs and their product after clamping: a source volume of 1.5
    // counts as 1, and so does a listener volume of 100. Mute gives 0 whatever the rest.
    struct Case {
        float sourceVolume;
        bool mute;
        float listenerVolume;
        float expected;
    };
    const Case cases[] = {
        {0.8f, false, 1.0f, 0.8f}, {0.8f, true, 1.0f, 0.0f},  {0.8f, false, 0.0f, 0.0f},
        {0.8f, false, 0.5f, 0.4f}, {1.5f, false, 1.0f, 1.0f}, {0.5f, false, 100.0f, 0.5f},
    };
    AudioSource& source = MakeSource("S");
    source.clip = oneSecond;
    source.loop = true;
    source.Play();
    for (const Case& c : cases) {
        source.volume = c.sourceVolume;
        source.mute = c.mute;
        AudioListener::SetVolume(c.listenerVolume);
        auto voices = audio().ActiveVoices();
        // A muted or silent source still has its voice; only the volume drops to 0.
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_FLOAT_EQ(voices[0].volume, c.expected) << "volume " << c.sourceVolume << " mute "
                                                      << c.mute << " listener " << c.listenerVolume;
    }
    EXPECT_EQ(AudioListener::volume(), 1.0f);  // 100 was clamped
    // The setter clamps the stored value itself, so the field reads 0 afterwards.
    source.SetVolume(-3.0f);
    EXPECT_EQ(source.volume, 0.0f);
}

// The players' two settings each reach only their own kind of sound, on top of the rest.
TEST_F(AudioTest, MusicAndEffectsVolumesScaleOnlyTheirOwnSources) {
    AudioSource& music = MakeSource("Music");
    music.music = true;
    AudioSource& engine = MakeSource("Engine");
    // Music is played first, so it is voice 0 and the engine is voice 1 in the checks below.
    for (AudioSource* source : {&music, &engine}) {
        source->clip = oneSecond;
        source->loop = true;
        source->volume = 0.5f;
        source->Play();
    }
    // Both sources play at 0.5, so a music setting of 0.5 gives 0.25. In the last row the effects
    // setting of 2 is clamped to 1 and leaves the engine at 0.5.
    const struct {
        float musicVolume, effectsVolume, heardMusic, heardEngine;
    } cases[] = {{1, 1, 0.5f, 0.5f}, {0, 1, 0, 0.5f}, {1, 0, 0.5f, 0}, {0.5f, 2, 0.25f, 0.5f}};
    for (const auto& c : cases) {
        audio().SetMusicVolume(c.musicVolume);
        audio().SetEffectsVolume(c.effectsVolume);
        auto voices = audio().ActiveVoices();
        ASSERT_EQ(voices.size(), 2u);
        EXPECT_FLOAT_EQ(voices[0].volume, c.heardMusic) << c.musicVolume << " " << c.effectsVolume;
        EXPECT_FLOAT_EQ(voices[1].volume, c.heardEngine) << c.musicVolume << " " << c.effectsVolume;
    }
}

TEST_F(AudioTest, ListenerPauseHoldsTimeUnlessTheSourceIgnoresIt) {
    AudioSource& held = MakeSource("Held");
    AudioSource& menu = MakeSource("Menu");
    for (AudioSource* s : {&held, &menu}) {
        s->clip = oneSecond;
        s->Play();
    }
    // Set after Play, yet it takes effect, so the flag is not fixed when the sound starts.
    menu.ignoreListenerPause = true;
    frames.Frames(30);
    AudioListener::SetPause(true);
    frames.Frames(15);
    // The held source stops at 30/60 = 0.5 s, while the menu source goes on for 15 more frames to
    // 45/60 = 0.75 s.
    EXPECT_NEAR(held.time(), 0.5f, 1e-4f);
    EXPECT_NEAR(menu.time(), 0.75f, 1e-4f);
    auto voices = audio().ActiveVoices();
    ASSERT_EQ(voices.size(), 2u);
    // A paused voice stays in the list, marked as paused, and does not vanish as a finished one
    // does.
    EXPECT_TRUE(voices[0].paused);
    EXPECT_FALSE(voices[1].paused);

    AudioListener::SetPause(false);
    frames.Frames(6);
    // Playback goes on from where it was held: 0.5 s + 6/60 s = 0.6 s.
    EXPECT_NEAR(held.time(), 0.6f, 1e-4f);

    held.Pause();  // a source's own pause holds it too
    frames.Frames(6);
    EXPECT_NEAR(held.time(), 0.6f, 1e-4f);
    EXPECT_FALSE(held.isPlaying());
    held.UnPause();
    EXPECT_TRUE(held.isPlaying());
}

TEST_F(AudioTest, LoopingSourceWrapsAndOthersStopAtTheirLengthInRealTime) {
    AudioSource& looping = MakeSource("Loop");
    AudioSource& once = MakeSource("Once");
    AudioSource& fast = MakeSource("Fast");
    for (AudioSource* s : {&looping, &once, &fast}) {
        s->clip = oneSecond;
        s->Play();
    }
    // Loop and pitch are changed while the sources already play, and must still count.
    looping.loop = true;
    fast.pitch = 2.0f;
    Time::SetTimeScale(0.0f);  // the game's pause does not hold sound

    frames.Frames(36);  // 0.6 s: the fast one has played its 1.2 s worth
    EXPECT_FALSE(fast.isPlaying());
    EXPECT_TRUE(once.isPlaying());

    frames.Frames(54);  // 1.5 s
    EXPECT_TRUE(looping.isPlaying());
    // 36 + 54 frames make 1.5 s, so the looping source is 0.5 s into its second pass. The source
    // that does not loop has stopped, and its time reads 0 again instead of staying at the clip's
    // length.
    EXPECT_NEAR(looping.time(), 0.5f, 1e-3f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
}

TEST_F(AudioTest, DisabledOrInactiveSourcesAreSilent) {
    AudioSource& source = MakeSource("S");
    source.clip = oneSecond;
    source.Play();
    // Disabling ends the sound that is playing, and neither kind of play on a disabled source
    // makes a voice or a log entry.
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.PlayOneShot(click);
    EXPECT_TRUE(audio().ActiveVoices().empty());
    EXPECT_EQ(audio().PlayLog().size(), 1u);  // only the first play

    source.SetEnabled(true);
    source.Play();
    // Deactivating the object silences the source just as disabling the component does.
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(audio().ActiveVoices().empty());
}

TEST_F(AudioTest, PlayOnAwakePlaysTheClipWhenTheSourceIsEnabled) {
    GameObject& object = world.CreateObject("Jingle");
    // The object is inactive while the component is added, so the clip is already set when the
    // source wakes. Nothing here calls Play: activating the object starts the clip.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = click;
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    ASSERT_EQ(audio().PlayLog().size(), 1u);
    EXPECT_EQ(audio().PlayLog()[0].clip, "click");
}

TEST(AudioClipTest, SynthesizedClipsHaveTheirLengthAndStayInRange) {
    using Wave = AudioClip::Wave;
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Noise, Wave::Click, Wave::Chirp}) {
        auto clip = AudioClip::Synthesize("s", wave, 0.25f, 440.0f, 8000);
        SCOPED_TRACE(static_cast<int>(wave));
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), 8000);
        // 0.25 s * 8000 samples per second = 2000 frames.
        EXPECT_EQ(clip->frames(), 2000u);
        EXPECT_FLOAT_EQ(clip->length(), 0.25f);
        float peak = 0.0f;
        for (float s : clip->samples()) {
            ASSERT_LE(std::abs(s), 1.0f);
            peak = std::max(peak, std::abs(s));
        }
        // Staying within 1 would also hold for silence, so the loudest sample must show that there
        // is a real signal.
        EXPECT_GT(peak, 0.5f);
        // The same arguments must give the same samples, even for noise, so synthesis cannot
        // depend on a changing random seed.
        EXPECT_EQ(clip->samples(),
                  AudioClip::Synthesize("s", wave, 0.25f, 440.0f, 8000)->samples());
    }
    // A negative length gives an empty clip instead of an error.
    EXPECT_EQ(AudioClip::Synthesize("empty", AudioClip::Wave::Sine, -1.0f, 440.0f)->frames(), 0u);
}

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12. Shifting bytes
// out by hand gives this order on any machine.
void Put16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
// Low half first, then each half low byte first: 0x11223344 becomes 44 33 22 11.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
// Copies exactly four characters without a terminator, so the tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// A WAV image; `dataBytesClaimed` < 0 means the true size.
std::vector<unsigned char> Wav(uint16_t encoding, uint16_t channels, uint16_t bits,
                               const std::vector<unsigned char>& data,
                               int64_t dataBytesClaimed = -1) {
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, encoding);
    Put16(out, channels);
    Put32(out, 8000);
    // Bytes per second, then bytes per sample frame: 16-bit mono gives 8000 * 1 * 16 / 8 = 16000
    // and 1 * 16 / 8 = 2.
    Put32(out, 8000u * channels * bits / 8);
    Put16(out, static_cast<uint16_t>(channels * bits / 8));
    Put16(out, bits);
    PutTag(out, "LIST");  // an unrelated chunk of odd size, padded, to be skipped
    // The size says 3 but four bytes follow, since RIFF pads chunks to an even length without
    // counting the pad byte. A reader that ignores this looks for the next chunk one byte too
    // early.
    Put32(out, 3);
    out.insert(out.end(), {'a', 'b', 'c', 0});
    PutTag(out, "data");
    // The claim can differ from the bytes that really follow, which is how a truncated file is
    // made.
    Put32(out, static_cast<uint32_t>(dataBytesClaimed < 0 ? data.size() : dataBytesClaimed));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<unsigned char> Pcm16(const std::vector<int16_t>& samples) {
    std::vector<unsigned char> out;
    // The cast keeps the bit pattern of negative samples: -32768 becomes 0x8000 and is written as
    // 00 80.
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

// Gives each test its own directory under the system's temporary one, named after the run's seed
// and the test, and deletes it with all its files when the test ends.
class WavFileTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        auto path = dir / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is returned. Binary mode keeps newline bytes from being
        // translated.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("ht-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(d);
        return d;
    }();
};

}  // namespace

TEST_F(WavFileTest, Loads16BitMonoAndFloatStereo) {
    std::string error;
    auto mono = AudioClip::LoadWav(
        Write("bark.wav", Wav(1, 1, 16, Pcm16({0, 16384, -32768, 32767}))), error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->name(), "bark");
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->sampleRate(), 8000);
    EXPECT_EQ(mono->frames(), 4u);
    EXPECT_FLOAT_EQ(mono->length(), 0.0005f);
    // 16-bit samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1, while the
    // largest positive value stays just below 1.
    EXPECT_EQ(mono->samples(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768.0f}));

    std::vector<unsigned char> data;
    for (float f : {0.25f, -0.5f, 1.0f, 0.0f}) {
        // Copies the float's bits into an integer so that Put32 can write them in little-endian
        // order.
        uint32_t raw;
        std::memcpy(&raw, &f, 4);
        Put32(data, raw);
    }
    auto stereo = AudioClip::LoadWav(Write("st.wav", Wav(3, 2, 32, data)), error);
    ASSERT_TRUE(stereo) << error;
    // Four values in two channels are two frames, stored left and right in turn: the second value
    // is frame 0, channel 1, and the third is frame 1, channel 0.
    EXPECT_EQ(stereo->frames(), 2u);
    EXPECT_EQ(stereo->Sample(0, 1), -0.5f);
    EXPECT_EQ(stereo->Sample(1, 0), 1.0f);
    EXPECT_EQ(stereo->Sample(2, 0), 0.0f);  // past the end is silence
}

TEST_F(WavFileTest, RejectsBadFilesWithAClearError) {
    struct Case {
        const char* file;
        std::vector<unsigned char> bytes;
        const char* fragment;
    };
    // Each file breaks one rule. The truncated one claims 1000 data bytes but has 6, and the
    // half-frame one has 6 bytes where a stereo 16-bit frame takes 4, leaving half a frame over.
    std::vector<Case> cases = {
        {"garbage.wav",
         {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         "not a RIFF/WAVE file"},
        {"truncated.wav", Wav(1, 1, 16, Pcm16({1, 2, 3}), 1000), "truncated"},
        {"eightbit.wav", Wav(1, 1, 8, {1, 2}), "16-bit PCM or 32-bit float only"},
        {"surround.wav", Wav(1, 6, 16, Pcm16({0, 0, 0, 0, 0, 0})), "mono or stereo only"},
        {"halfframe.wav", Wav(1, 2, 16, Pcm16({1, 2, 3})), "whole number of sample frames"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::string path = Write(c.file, c.bytes);
        EXPECT_EQ(AudioClip::LoadWav(path, error), nullptr) << c.file;
        // The message must name the file as well as the reason.
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav((dir / "missing.wav").string(), error), nullptr);
    EXPECT_NE(error.find("cannot be opened"), std::string::npos) << error;

    // Every cut of a good file is refused or read, never read past its end.
    auto good = Wav(1, 2, 16, Pcm16({1, 2, 3, 4}));
    // The good file is 64 bytes long, so this tries every length from 0 to 63, including an empty
    // span. A cut may fall inside a tag, a size or the samples; the parser must then return a clip
    // or fill in the error.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string cutError;
        auto clip = WavReader::Parse(std::span(good.data(), n), "cut", cutError);
        EXPECT_TRUE(clip || !cutError.empty()) << n;
    }
}

TEST_F(AudioTest, SceneDataNamesClipsThroughTheLibrary) {
    AudioClipLibrary::Shared().Register(click);
    AudioSource& source = MakeSource("S");
    const FieldInfo* field = TypeOf<AudioSource>().FindField("clip");
    ASSERT_NE(field, nullptr);
    // Set returns an error message, and an empty one means success. Scene data holds the clip's
    // name, which the field turns into the registered clip and back again on get.
    EXPECT_EQ(field->set(source, Value("click")), "");
    EXPECT_EQ(source.clip, click);
    EXPECT_EQ(field->get(source).As<std::string>(), "click");
    EXPECT_NE(field->set(source, Value("nope")).find("no audio clip named \"nope\""),
              std::string::npos);
    // The library outlives the test, so the clip is taken out again.
    AudioClipLibrary::Shared().Remove("click");
}

// A clip registered as a recipe is made once, when scene data first names it.
TEST_F(AudioTest, ARecipeIsMadeOnceWhenTheClipIsFirstNamed) {
    AudioClipLibrary& library = AudioClipLibrary::Shared();
    int made = 0;
    // The recipe counts its own runs, which shows when the clip is made and how often.
    library.RegisterRecipe("lazy", [&made] {
        ++made;
        return std::make_shared<const AudioClip>("lazy", 8000, 1, std::vector<float>(8, 0.5f));
    });
    EXPECT_TRUE(library.Contains("lazy"));
    EXPECT_EQ(made, 0) << "asking whether it exists makes nothing";
    AudioSource& source = MakeSource("S");
    ASSERT_EQ(TypeOf<AudioSource>().FindField("clip")->set(source, Value("lazy")), "");
    ASSERT_NE(source.clip, nullptr);
    EXPECT_EQ(source.clip->samples().size(), 8u);
    // A later lookup returns the very clip the first one made, without running the recipe again.
    EXPECT_EQ(library.Find("lazy"), source.clip);
    EXPECT_EQ(made, 1);

    // Registering under the same name replaces the clip already made as well as its recipe. The
    // new recipe yields null, and after that failed lookup the name is gone, so the test has
    // nothing left to remove.
    library.RegisterRecipe("lazy", [] { return std::shared_ptr<const AudioClip>(); });
    EXPECT_EQ(library.Find("lazy"), nullptr) << "a recipe that makes nothing leaves no clip";
    EXPECT_FALSE(library.Contains("lazy"));
}
