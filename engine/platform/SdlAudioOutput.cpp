/*
 * Plays the world's voices through SDL, or writes them to a file. Update passes the voices and the
 * listener's position to the mixer, and the sound leaves it in one of two ways. After Open, SDL's
 * callback pulls from the mixer whenever the device wants more; after OpenInStep there is no
 * callback, and each Step mixes as much as the frame lasted and queues or writes it.
 */
#include "engine/platform/SdlAudioOutput.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && output->OpenDevice(true)) return output;
    // Read now, because the SDL calls that follow may replace the message.
    const std::string reason = SDL_GetError();
    // Machines without a sound card get through SDL_Init and fail here: play to nowhere.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_AudioInit("dummy") == 0 && output->OpenDevice(true)) {
        Log::Info("no sound device (" + reason + "): playing silently");
        return output;
    }
    error = "no sound output, not even the dummy driver: " + std::string(SDL_GetError());
    return nullptr;
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::OpenInStep(std::string& error) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    output->inStep_ = true;
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* file = std::getenv("SDL_DISKAUDIOFILE");
    // The disk driver is handled here without starting SDL's audio at all; device_ stays 0 and
    // Step writes to capture_.
    if (driver && std::string(driver) == "disk") {
        const std::string path = file && *file ? file : "sdlaudio.raw";
        output->capture_.open(path, std::ios::binary | std::ios::trunc);
        if (output->capture_) {
            output->driver_ = "disk";
            return output;
        }
        error = path + ": the sound capture cannot be written";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && output->OpenDevice(false)) return output;
    error = "no sound output: " + std::string(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
}

bool SdlAudioOutput::OpenDevice(bool pulled) {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = pulled ? &SdlAudioOutput::Callback : nullptr;  // else queued by Step
    wanted.userdata = pulled ? this : nullptr;
    SDL_AudioSpec obtained{};
    // No changes are allowed (the last 0), so SDL converts to the hardware's format itself and
    // Callback can rely on float samples and kChannels.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    // SDL opens devices paused; this starts the sound.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (capture_.is_open()) return;  // SDL's audio was never started
    // Closing the device ends the callbacks, which use mixer_, before the members are destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    // SDL runs this on its own audio thread. A frame is one sample per channel: 8192 bytes are
    // 1024 stereo frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    output.mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Update(World& world) {
    Audio& audio = world.Service<Audio>();
    const AudioListener* listener = audio.activeListener();
    // Without an active listener the world is heard from the origin.
    const Vector3 at = listener ? listener->transform().position() : Vector3::Zero();
    mixer_.SetVoices(audio.ActiveVoices(), at);
}

void SdlAudioOutput::Step(World& world) {
    Update(world);
    if (!inStep_) return;
    // Unscaled time, so slow motion does not shorten the sound. A frame of 16667 microseconds is
    // owed 735.0147 sample frames: 735 are mixed now and 0.0147 is carried over, so that rounding
    // never adds up to a drift.
    owedFrames_ += static_cast<double>(world.time().unscaledDeltaMicros) * 1e-6 * kSampleRate;
    const auto frames = static_cast<int>(owedFrames_);
    if (frames <= 0) return;
    owedFrames_ -= frames;
    buffer_.resize(static_cast<size_t>(frames) * kChannels);
    mixer_.Mix(buffer_.data(), frames);
    const auto bytes = buffer_.size() * sizeof(float);
    if (capture_.is_open()) {
        capture_.write(reinterpret_cast<const char*>(buffer_.data()),
                       static_cast<std::streamsize>(bytes));
    } else if (device_) {
        // SDL copies the samples into its queue, so buffer_ can be reused by the next Step.
        SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(bytes));
    }
}

}  // namespace engine
