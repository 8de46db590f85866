#pragma once

#include <memory>
#include <string>

#include "engine/platform/AudioMixer.h"

namespace engine {

class World;

// The sound device: an SDL audio device whose callback pulls from an AudioMixer that the game
// refreshes once a frame. When no real device opens (no sound card), SDL's "dummy" driver
// takes its place, so the game runs the same, silently.
class SdlAudioOutput {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    // Null, with the reason in `error`, only when not even the dummy driver opens.
    static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Hands the world's playing voices, heard from its active listener, to the device.
    void Update(World& world);
    const std::string& driverName() const { return driver_; }
    AudioMixer& mixer() { return mixer_; }

  private:
    SdlAudioOutput() : mixer_(kSampleRate, kChannels) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    bool OpenDevice();

    AudioMixer mixer_;
    unsigned device_ = 0;
    std::string driver_;
};

}  // namespace engine
