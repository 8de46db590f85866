/*
 * Keeps the playback clocks of one source: one for the main clip and one for each one-shot.
 * Advance moves the clocks and drops what has ended, while CollectVoices describes what remains as
 * AudioVoice records without touching a sample. A single pause flag holds the main clip and the
 * one-shots together. Starts are reported to the world's Audio service, which the source joins
 * when enabled and leaves when disabled.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipFieldTraits.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/reflection/Reflect.h"

namespace engine {

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0;
    RecordPlay(*clip, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip || !isActiveAndEnabled()) return;
    // Must come before the push below, which moves oneShotClip away and leaves it null. The pause
    // flag is left alone, so a one-shot added to a paused source waits for UnPause.
    RecordPlay(*oneShotClip, true);
    oneShots_.push_back(OneShot{std::move(oneShotClip), std::max(volumeScale, 0.0f), 0.0});
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    // playing_ and the clocks stay as they are, which lets UnPause carry on from the same place.
    paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::SetVolume(float value) {
    volume = Mathf::Clamp01(value);
}

float AudioSource::clampedVolume() const {
    return Mathf::Clamp01(volume);
}

bool AudioSource::isPlaying() const {
    return (playing_ && !paused_) || (!oneShots_.empty() && !paused_);
}

void AudioSource::SetTime(float seconds) {
    // Without a clip the range shrinks to 0, so the time can only be 0.
    float end = clip ? clip->length() : 0.0f;
    time_ = Mathf::Clamp(seconds, 0.0f, end);
}

bool AudioSource::AdvanceTime(double& time, double seconds, const AudioClip& played, bool loops) {
    time += seconds;
    double length = played.length();
    if (time < length) return true;
    if (!loops || length <= 0.0) return false;
    // Keeps the overshoot so that a loop does not drift: in a 2 s clip, 1.9 s plus a 0.3 s step
    // gives 2.2 s and wraps to 0.2 s. The length check above keeps an empty clip from reaching
    // fmod with a zero divisor.
    time = std::fmod(time, length);
    return true;
}

void AudioSource::Advance(float realSeconds, bool listenerPaused) {
    if (paused_ || (listenerPaused && !ignoreListenerPause)) return;
    // A negative pitch counts as 0, so the clocks never run backwards. The one-shots below share
    // this step and so follow the source's current pitch too.
    double seconds = static_cast<double>(realSeconds) * std::max(pitch, 0.0f);
    // Clearing the clip while it plays also ends playback here.
    if (playing_ && (!clip || !AdvanceTime(time_, seconds, *clip, loop))) {
        playing_ = false;
        time_ = 0.0;
    }
    std::erase_if(oneShots_, [seconds](OneShot& shot) {
        return !AdvanceTime(shot.time, seconds, *shot.clip, false);
    });
}

AudioVoice AudioSource::MakeVoice(const std::shared_ptr<const AudioClip>& played, double at,
                                  float scale) const {
    AudioVoice voice;
    voice.source = this;
    voice.clip = played;
    voice.pitch = pitch;
    voice.time = at;
    voice.position = transform().position();
    voice.spatialBlend = Mathf::Clamp01(spatialBlend);
    voice.minDistance = minDistance;
    voice.maxDistance = maxDistance;
    voice.paused = paused_;
    voice.crossfadeSeconds = std::max(crossfadeSeconds, 0.0f);
    // The scale carries the listener volume and, for a one-shot, its own factor: a source at 0.5,
    // a listener at 0.8 and a one-shot at 0.5 give 0.5 * 0.4 = 0.2. Mute only zeroes the result,
    // so the clocks run on and unmuting picks the sound up further along.
    voice.volume = mute ? 0.0f : clampedVolume() * scale;
    return voice;
}

void AudioSource::CollectVoices(std::vector<AudioVoice>& out, float listenerVolume,
                                bool listenerPaused) const {
    // Held voices are still handed out, marked as paused, so the receiver can tell a held sound
    // from one that has ended.
    bool held = listenerPaused && !ignoreListenerPause;
    if (playing_ && clip) {
        AudioVoice voice = MakeVoice(clip, time_, listenerVolume);
        voice.loop = loop;
        voice.paused = voice.paused || held;
        out.push_back(std::move(voice));
    }
    for (const OneShot& shot : oneShots_) {
        AudioVoice voice = MakeVoice(shot.clip, shot.time, listenerVolume * shot.volumeScale);
        voice.oneShot = true;
        voice.paused = voice.paused || held;
        out.push_back(std::move(voice));
    }
}

void AudioSource::RecordPlay(const AudioClip& played, bool oneShot) {
    world().Service<Audio>().RecordPlay(*this, played, oneShot);
}

void AudioSource::OnEnable() {
    world().Service<Audio>().AddSource(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Clears the pause and the one-shots as well, so a source enabled again starts with nothing
    // left over.
    Stop();
    if (Audio* audio = world().FindService<Audio>()) audio->RemoveSource(*this);
}

// The clip field is read and written by name through the FieldTraits in AudioClipFieldTraits.h, so
// that include is needed here.
HT_REFLECT(AudioSource, Component) {
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("mute", &AudioSource::mute);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    type.Field("spatialBlend", &AudioSource::spatialBlend);
    type.Field("minDistance", &AudioSource::minDistance);
    type.Field("maxDistance", &AudioSource::maxDistance);
    type.Field("music", &AudioSource::music);
    type.Field("crossfadeSeconds", &AudioSource::crossfadeSeconds);
    type.Method("Play", &AudioSource::Play);
    type.Method("Stop", &AudioSource::Stop);
    type.Method("Pause", &AudioSource::Pause);
    type.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
