#include "engine/platform/SdlAudioOutput.h"

#include <SDL.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
    std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && output->OpenDevice()) return output;
    const std::string reason = SDL_GetError();
    // Machines without a sound card get through SDL_Init and fail here: play to nowhere.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_AudioInit("dummy") == 0 && output->OpenDevice()) {
        Log::Info("no sound device (" + reason + "): playing silently");
        return output;
    }
    error = "no sound output, not even the dummy driver: " + std::string(SDL_GetError());
    return nullptr;
}

bool SdlAudioOutput::OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_AudioQuit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto& output = *static_cast<SdlAudioOutput*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    output.mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioOutput::Update(World& world) {
    Audio& audio = world.Service<Audio>();
    const AudioListener* listener = audio.activeListener();
    const Vector3 at = listener ? listener->transform().position() : Vector3::Zero();
    mixer_.SetVoices(audio.ActiveVoices(), at);
}

}  // namespace engine
