#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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
    // For a game on a manual clock (a script in a window), whose frames come slower or faster
    // than real time: the frames set the pace, not the device. Each Step mixes exactly the
    // frame's time and queues it for the device; under SDL's disk driver
    // (SDL_AUDIODRIVER=disk) it is written straight to SDL_DISKAUDIOFILE instead, in the
    // device's format (32-bit float, stereo, 44.1 kHz), so a capture has no gaps however
    // slowly the frames are drawn. Null, with the reason in `error`, when neither opens.
    static std::unique_ptr<SdlAudioOutput> OpenInStep(std::string& error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    // Hands the world's playing voices, heard from its active listener, to the device.
    void Update(World& world);
    // Update, then the frame's worth of sound (OpenInStep only).
    void Step(World& world);
    const std::string& driverName() const { return driver_; }
    AudioMixer& mixer() { return mixer_; }

  private:
    SdlAudioOutput() : mixer_(kSampleRate, kChannels) {}
    static void Callback(void* self, unsigned char* stream, int bytes);
    bool OpenDevice(bool pulled);

    AudioMixer mixer_;
    unsigned device_ = 0;
    std::string driver_;
    bool inStep_ = false;
    std::ofstream capture_;
    double owedFrames_ = 0.0;  // the part of a sample frame a Step could not mix yet
    std::vector<float> buffer_;
};

}  // namespace engine
