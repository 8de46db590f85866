#include "engine/platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)), channels_(std::max(channels, 1)) {}

float AudioMixer::GainOf(const AudioVoice& voice, Vector3 listener) {
    const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f) return voice.volume;
    const float distance = (voice.position - listener).magnitude();
    const float nearest = std::max(voice.minDistance, 1e-3f);
    float fade = distance <= nearest ? 1.0f : nearest / distance;
    if (distance >= voice.maxDistance) fade = 0.0f;
    return voice.volume * ((1.0f - blend) + blend * fade);
}

void AudioMixer::SetVoices(const std::vector<AudioVoice>& voices, Vector3 listenerPosition) {
    std::lock_guard lock(mutex_);
    std::vector<Playing> previous = std::move(playing_);
    std::vector<bool> taken(previous.size(), false);
    playing_.clear();
    for (const AudioVoice& voice : voices) {
        if (!voice.clip) continue;
        Playing next{
            voice.source, voice.clip, voice.oneShot, voice.time, GainOf(voice, listenerPosition),
            voice.pitch,  voice.loop, voice.paused};
        // The same sound as before carries on from where the device got to.
        for (size_t i = 0; i < previous.size(); ++i) {
            const Playing& old = previous[i];
            if (taken[i] || old.source != voice.source || old.clip != voice.clip ||
                old.oneShot != voice.oneShot || std::abs(old.time - voice.time) > kResyncSeconds)
                continue;
            taken[i] = true;
            next.time = old.time;
            next.finished = old.finished && !voice.loop;
            break;
        }
        playing_.push_back(std::move(next));
    }
}

size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return playing_.size();
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Playing& voice : playing_) MixVoice(voice, out, frames);
    }
    for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Linear interpolation between the clip's frames; a mono clip feeds every output channel.
void AudioMixer::MixVoice(Playing& voice, float* out, int frames) {
    if (voice.paused || voice.finished || voice.pitch <= 0.0f) return;
    const AudioClip& clip = *voice.clip;
    const double length = clip.length();
    if (length <= 0.0 || clip.frames() == 0) return;
    const double step = voice.pitch / static_cast<double>(sampleRate_);
    const double clipRate = clip.sampleRate();
    for (int f = 0; f < frames; ++f) {
        if (voice.time >= length) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            voice.time = std::fmod(voice.time, length);
        }
        const double position = voice.time * clipRate;
        const auto index = static_cast<size_t>(position);
        const auto t = static_cast<float>(position - static_cast<double>(index));
        for (int c = 0; c < channels_; ++c) {
            const int from = clip.channels() == 1 ? 0 : std::min(c, clip.channels() - 1);
            const float a = clip.Sample(index, from), b = clip.Sample(index + 1, from);
            out[static_cast<size_t>(f) * channels_ + c] += (a + (b - a) * t) * voice.gain;
        }
        voice.time += step;
    }
}

}  // namespace engine
