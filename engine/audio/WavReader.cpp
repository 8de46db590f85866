/*
 * Turns the bytes of a WAV file into an AudioClip. Parse walks the chunks in file order, has
 * ReadFormat and CheckFormat vet the format chunk, and decodes the first data chunk, which must
 * come after it. Other chunks are skipped, though their sizes must still fit the file. The decoder
 * relies on the earlier checks for its sample width and whole frames. A failure returns null or
 * false with the reason in error; success leaves error as it was.
 */
#include "engine/audio/WavReader.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;
constexpr size_t kRiffHeader = 12;
constexpr size_t kChunkHeader = 8;
constexpr size_t kMinFormat = 16;
constexpr size_t kExtensibleFormat = 40;

uint16_t U16(const unsigned char* p) {
    // WAV numbers are little-endian; putting them together byte by byte works on any host and at
    // any alignment.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const unsigned char* p) {
    // Each byte is widened before its shift, since a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool Tag(const unsigned char* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

std::vector<float> DecodeSamples(std::span<const unsigned char> data, uint16_t bits) {
    // CheckFormat lets through only 16 and 32 bits, so the width is 2 or 4 and never 0.
    size_t width = bits / 8;
    std::vector<float> out(data.size() / width);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char* p = data.data() + i * width;
        if (bits == 16) {
            // The cast to int16_t restores the sign: 0x8000 becomes -32768 and so -1.0, while the
            // highest value, 32767, ends just below 1.
            out[i] = static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        } else {
            uint32_t raw = U32(p);
            float f;
            // Copies the bit pattern as it is; a cast would convert the integer's value instead.
            std::memcpy(&f, &raw, sizeof f);
            out[i] = std::isfinite(f) ? f : 0.0f;  // a stray NaN would poison the whole mix
        }
    }
    return out;
}

}  // namespace

bool WavReader::ReadFormat(std::span<const unsigned char> chunk, Format& format,
                           std::string& error) {
    if (chunk.size() < kMinFormat) {
        error = "format chunk is " + std::to_string(chunk.size()) + " bytes, expected at least 16";
        return false;
    }
    const unsigned char* p = chunk.data();
    format.encoding = U16(p);
    format.channels = U16(p + 2);
    format.sampleRate = U32(p + 4);
    format.bitsPerSample = U16(p + 14);
    if (format.encoding == kExtensible) {
        if (chunk.size() < kExtensibleFormat) {
            error = "extensible format chunk is too short";
            return false;
        }
        format.encoding = U16(p + 24);  // the first two bytes of the sub-format identifier
    }
    // Runs after an extensible format has been replaced by its real encoding, so both forms of
    // header meet the same test.
    return CheckFormat(format, error);
}

bool WavReader::CheckFormat(const Format& format, std::string& error) {
    bool pcm16 = format.encoding == kPcm && format.bitsPerSample == 16;
    bool float32 = format.encoding == kFloat && format.bitsPerSample == 32;
    if (!pcm16 && !float32) {
        error = "unsupported encoding " + std::to_string(format.encoding) + " with " +
                std::to_string(format.bitsPerSample) +
                " bits per sample (16-bit PCM or 32-bit float only)";
        return false;
    }
    // With one or two channels and a known sample width, the frame size Parse divides by cannot be
    // zero.
    if (format.channels != 1 && format.channels != 2) {
        error = "unsupported channel count " + std::to_string(format.channels) +
                " (mono or stereo only)";
        return false;
    }
    // The upper limit also ensures that the rate fits the int an AudioClip takes.
    if (format.sampleRate == 0 || format.sampleRate > 384000) {
        error = "implausible sample rate " + std::to_string(format.sampleRate);
        return false;
    }
    return true;
}

std::shared_ptr<const AudioClip> WavReader::Parse(std::span<const unsigned char> bytes,
                                                  std::string name, std::string& error) {
    if (bytes.size() < kRiffHeader || !Tag(bytes.data(), "RIFF") ||
        !Tag(bytes.data() + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    std::optional<Format> format;
    size_t pos = kRiffHeader;
    // Written as a sum because padding can put pos one past the end, where bytes.size() - pos
    // would wrap round to a huge number. Fewer than 8 trailing bytes are ignored.
    while (pos + kChunkHeader <= bytes.size()) {
        const unsigned char* header = bytes.data() + pos;
        size_t size = U32(header + 4);
        size_t body = pos + kChunkHeader;
        size_t available = bytes.size() - body;
        bool isData = Tag(header, "data");
        // Must come before subspan, which does not check its range. Comparing with what remains
        // also avoids adding an unchecked size to an offset.
        if (size > available) {
            error = std::string(isData ? "data" : "a") + " chunk at byte " + std::to_string(pos) +
                    " claims " + std::to_string(size) + " bytes but only " +
                    std::to_string(available) + " remain (truncated file)";
            return nullptr;
        }
        auto chunk = bytes.subspan(body, size);
        if (Tag(header, "fmt ")) {
            Format f;
            if (!ReadFormat(chunk, f, error)) return nullptr;
            format = f;
        } else if (isData) {
            if (!format) {
                error = "data chunk comes before the format chunk";
                return nullptr;
            }
            size_t frameBytes = static_cast<size_t>(format->bitsPerSample / 8) * format->channels;
            // 16-bit stereo has 2 * 2 = 4 bytes a frame, so 10 bytes are refused. An empty data
            // chunk passes and gives a clip without samples.
            if (size % frameBytes != 0) {
                error = "data chunk of " + std::to_string(size) +
                        " bytes is not a whole number of sample frames";
                return nullptr;
            }
            return std::make_shared<const AudioClip>(
                std::move(name), static_cast<int>(format->sampleRate), format->channels,
                DecodeSamples(chunk, format->bitsPerSample));
        }
        // A 5-byte chunk at byte 12 has its body at 20 and the next header at 20 + 5 + 1 = 26.
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    error = format ? "no data chunk" : "no format chunk";
    return nullptr;
}

}  // namespace engine
