#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/TextureFormat.h"

namespace engine {

class RenderTexture;

// A picture in memory: RGBA, 8 bits a channel, row 0 at the bottom (as the GPU reads it back).
// The windowed backend uploads it when `revision()` changes; headless runs only keep the pixels.
class Texture2D {
  public:
    // Images larger than this many pixels are refused rather than decoded (a small file can
    // claim a huge size): 64 MiB decoded at most, twice that while being turned the right way up.
    static constexpr int64_t kMaxPixels = 4096LL * 4096LL;

    Texture2D() = default;
    Texture2D(int width, int height, Color fill = Color::Black());
    // Opaque black in RGB24, transparent black in RGBA32.
    Texture2D(int width, int height, TextureFormat format);

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    uint64_t revision() const { return revision_; }

    Color GetPixel(int x, int y) const;        // coordinates are clamped to the edges
    void SetPixel(int x, int y, Color color);  // outside the picture does nothing
    void Fill(Color color);
    // Replaces every pixel with RGBA bytes, bottom row first; refuses (false) a buffer that is
    // not width * height * 4 bytes long.
    bool LoadRawTextureData(std::span<const std::uint8_t> rgba);
    // Marks the pixels changed so that a GPU copy is refreshed.
    void Apply() { ++revision_; }

    // Replaces size and pixels with a PNG or JPEG file's contents (and the format with RGBA32).
    // On bad data the texture is left as it was and the reason goes to `error` (or to the log
    // when `error` is null).
    bool LoadImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // A PNG file of the pixels (top row first, as image files are stored); empty on failure.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Copies `source` pixels of a render target into this texture at (destX, destY); the parts
    // outside either picture are skipped.
    void ReadPixels(const RenderTexture& source, Rect sourceRect, int destX, int destY);
    // The same from the active render target (RenderTexture::active()).
    void ReadPixels(Rect sourceRect, int destX, int destY);

  private:
    size_t IndexOf(int x, int y) const { return (static_cast<size_t>(y) * width_ + x) * 4; }
    std::uint8_t AlphaByte(float alpha) const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    std::vector<std::uint8_t> pixels_;
    uint64_t revision_ = 0;
};

}  // namespace engine
