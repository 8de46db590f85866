/*
 * Turns the game's list of voices into clamped output samples. SetVoices rebuilds playing_ by
 * matching each voice to an entry from the last hand-over, and marks unmatched entries as retiring
 * so that they fade out. Mix then adds up every entry through MixVoice, which moves its fade,
 * gain, pitch and time on by one output frame at a time, and drops retired entries that have gone
 * silent. Both hold mutex_ while they touch playing_, since they run on different threads.
 */
#include "engine/platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679f;

}  // namespace

// After kGlideSeconds about 5% of a gap is left (e to the -3). At 44100 Hz that closes roughly
// 0.23% of the gap per frame. glide_ reads sampleRate_, so it must stay declared after it.
AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      // A one-pole glide whose time constant is a third of kGlideSeconds.
      glide_(1.0f - std::exp(-3.0f / (kGlideSeconds * static_cast<float>(sampleRate_)))) {}

// Only the blended share fades with distance. With volume 0.8, blend 0.5, minDistance 2 and a
// distance of 8, fade is 0.25 and the gain 0.8 * (0.5 + 0.125) = 0.5. From maxDistance on, the
// unblended share is still heard.
float AudioMixer::GainOf(const AudioVoice& voice, Vector3 listener) {
    const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return voice.volume;
    const float distance = (voice.position - listener).magnitude();
    const float nearest = std::max(voice.minDistance, 1e-3f);
    float fade = distance <= nearest ? 1.0f : nearest / distance;
    if (distance >= voice.maxDistance) fade = 0.0f;
    return voice.volume * ((1.0f - blend) + blend * fade);
}

float AudioMixer::FadeCurve(float t) {
    // A fade at t and its opposite at 1 - t give a sine and a cosine, whose squares add up to 1;
    // halfway, both are at about 0.707.
    return std::sin(std::clamp(t, 0.0f, 1.0f) * kHalfPi);
}

// How far the device's place in a clip is from the game's; a loop's end is next to its start.
double AudioMixer::Apart(const Playing& playing, const AudioVoice& voice) {
    double apart = std::abs(playing.time - voice.time);
    const double length = voice.clip ? voice.clip->length() : 0.0;
    if (voice.loop && length > 0.0) {
        // In a 10 s loop, 9.95 and 0.05 are 9.9 apart directly but 0.1 across the loop point,
        // which is within kResyncSeconds.
        apart = std::fmod(apart, length);
        apart = std::min(apart, length - apart);
    }
    return apart;
}

float AudioMixer::FadeStepFor(float seconds) const {
    // The floor of kDeclickSeconds also keeps a crossfade of 0 from dividing by zero; at 44100 Hz
    // it gives a step of 1/441.
    return 1.0f / (std::max(seconds, kDeclickSeconds) * static_cast<float>(sampleRate_));
}

AudioMixer::Playing AudioMixer::Start(const AudioVoice& voice, Vector3 listener) const {
    Playing next;
    next.source = voice.source;
    next.clip = voice.clip;
    next.oneShot = voice.oneShot;
    next.time = voice.time;
    next.gain = next.targetGain = GainOf(voice, listener);
    next.pitch = next.targetPitch = voice.pitch;
    next.loop = voice.loop;
    next.paused = voice.paused;
    next.fadeSeconds = voice.crossfadeSeconds;
    next.fadeStep = FadeStepFor(kDeclickSeconds);
    // A sound handed over at its start begins as its clip does; one that has been playing
    // unheard (or is held) comes in softly.
    next.fade = voice.time > kJoinedLateSeconds || voice.paused ? 0.0f : 1.0f;
    return next;
}

void AudioMixer::SetVoices(const std::vector<AudioVoice>& voices, Vector3 listenerPosition) {
    std::lock_guard lock(mutex_);
    std::vector<Playing> previous = std::move(playing_);
    // Each old entry can be claimed once, so two identical one-shots keep an entry each.
    std::vector<bool> taken(previous.size(), false);
    playing_.clear();
    std::vector<bool> carried;  // per entry of playing_: it carries on from before
    for (const AudioVoice& voice : voices) {
        if (!voice.clip) continue;
        Playing next = Start(voice, listenerPosition);
        bool found = false;
        // The same sound as before carries on from where the device got to.
        for (size_t i = 0; i < previous.size() && !found; ++i) {
            const Playing& old = previous[i];
            // A retiring entry is never taken back: the same sound handed over again gets a new
            // entry while the old one fades out.
            if (taken[i] || old.retiring || old.source != voice.source || old.clip != voice.clip ||
                old.oneShot != voice.oneShot || Apart(old, voice) > kResyncSeconds)
                continue;
            taken[i] = found = true;
            // Only the current values are carried over; the targets, loop and pause flags stay as
            // the game has just given them, and MixVoice moves towards them.
            next.time = old.time;
            next.gain = old.gain;
            next.pitch = old.pitch;
            next.fade = old.fade;
            next.fadeStep = old.fadeStep;
            // A clip that has ended stays ended while it is handed over, unless it now loops;
            // MixVoice then wraps its time.
            next.finished = old.finished && !voice.loop;
        }
        playing_.push_back(std::move(next));
        carried.push_back(found);
    }
    // What the game let go of fades out; a source's new clip fades in over the same time.
    for (size_t i = 0; i < previous.size(); ++i) {
        Playing& old = previous[i];
        if (taken[i] || Spent(old)) continue;
        // An entry already retiring keeps its step, and does not set the replacement's fade back
        // to zero a second time.
        if (!old.retiring) {
            old.retiring = true;
            old.fadeStep = FadeStepFor(old.fadeSeconds);
            // The first carried.size() entries of playing_ are this hand-over's voices, in step
            // with carried; the retiring ones are appended behind them.
            for (size_t j = 0; j < carried.size(); ++j) {
                Playing& next = playing_[j];
                if (carried[j] || next.source != old.source || next.oneShot || old.oneShot)
                    continue;
                next.fade = 0.0f;
                next.fadeStep = FadeStepFor(next.fadeSeconds);
            }
        }
        playing_.push_back(std::move(old));
    }
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

bool AudioMixer::Spent(const Playing& voice) {
    return voice.finished || (voice.retiring && voice.fade <= 0.0f);
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Playing& voice : playing_) MixVoice(voice, out, frames);
        // A finished voice that is not retiring stays, so that the next SetVoices can find it and
        // pass on its finished flag.
        std::erase_if(playing_,
                      [](const Playing& voice) { return voice.retiring && Spent(voice); });
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Linear interpolation between the clip's frames; a mono clip feeds every output channel.
void AudioMixer::MixVoice(Playing& voice, float* out, int frames) const {
    if (voice.finished) return;
    const AudioClip& clip = *voice.clip;
    const double length = clip.length();
    const size_t clipFrames = clip.frames();
    if (length <= 0.0 || clipFrames == 0) {
        voice.finished = true;
        return;
    }
    const double clipRate = clip.sampleRate();
    // A pitch of zero or less holds a voice just as pausing does.
    const bool held = voice.paused || voice.targetPitch <= 0.0f;
    const float fadeTarget = voice.retiring || held ? 0.0f : 1.0f;
    for (int f = 0; f < frames; ++f) {
        if (voice.fade < fadeTarget) voice.fade = std::min(voice.fade + voice.fadeStep, 1.0f);
        if (voice.fade > fadeTarget) voice.fade = std::max(voice.fade - voice.fadeStep, 0.0f);
        // Returning before time moves keeps a held voice's place for when it resumes.
        if (voice.fade <= 0.0f && fadeTarget <= 0.0f) return;  // silent: held or gone
        voice.gain += (voice.targetGain - voice.gain) * glide_;
        voice.pitch += (voice.targetPitch - voice.pitch) * glide_;
        if (voice.time >= length) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            voice.time = std::fmod(voice.time, length);
        }
        const double position = voice.time * clipRate;
        const auto index = static_cast<size_t>(position);
        // A loop's last frame leads into its first, not into silence.
        const size_t following = voice.loop && index + 1 >= clipFrames ? 0 : index + 1;
        const auto t = static_cast<float>(position - static_cast<double>(index));
        const float gain = voice.gain * FadeCurve(voice.fade);
        for (int c = 0; c < channels_; ++c) {
            // A clip with fewer channels than the output repeats its last one: a stereo clip on
            // four outputs feeds its second channel to the last three.
            const int from = clip.channels() == 1 ? 0 : std::min(c, clip.channels() - 1);
            const float a = clip.Sample(index, from), b = clip.Sample(following, from);
            out[static_cast<size_t>(f) * channels_ + c] += (a + (b - a) * t) * gain;
        }
        // Time is in clip seconds, so pitch 2 covers two output frames' worth per frame; the
        // clip's own rate comes in only at position.
        if (!held) voice.time += std::max(voice.pitch, 0.0f) / sampleRate_;
    }
}

}  // namespace engine
