#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

// Reads a RIFF/WAVE file image: 16-bit integer or 32-bit float PCM, one or two channels.
// Every length in the file is checked against the bytes actually present.
class WavReader {
  public:
    // Null, with `error` saying what is wrong (without the file name), when the data is not a
    // WAV this engine plays.
    static std::shared_ptr<const AudioClip> Parse(std::span<const unsigned char> bytes,
                                                  std::string name, std::string& error);

  private:
    struct Format {
        uint16_t encoding = 0;
        uint16_t channels = 0;
        uint32_t sampleRate = 0;
        uint16_t bitsPerSample = 0;
    };
    static bool ReadFormat(std::span<const unsigned char> chunk, Format& format,
                           std::string& error);
    static bool CheckFormat(const Format& format, std::string& error);
};

}  // namespace engine
