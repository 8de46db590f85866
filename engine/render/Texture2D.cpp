/*
 * Keeps a picture as one byte array, four bytes a pixel with the bottom row first, and converts to
 * and from float colours, image files and render targets. RGB24 textures use the same four bytes,
 * so each way of writing pixels has to force their alpha to 255. Image files run top row first, so
 * loading and encoding both flip the rows. Drawing and copying leave the revision alone, and
 * callers finish with Apply; LoadImage does that itself.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

// Rounds to the nearest byte instead of cutting off, so 0.5 becomes 128 and 1.0 becomes 255.
// Values outside 0..1 are clamped first, as they would not fit a byte.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Callback for stb's PNG writer; `context` is the output vector. It adds at the end, so data
// arriving in several pieces would still join up in order.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::string DescribeTexture(const std::string& name) {
    return name.empty() ? std::string("unnamed texture") : "texture '" + name + "'";
}

}  // namespace

Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
    // The members are already clamped here, so the message uses the raw arguments. A size of -3 x
    // 4 becomes 0 x 4 and holds no pixels.
    if (width < 0 || height < 0)
        Log::Error("Texture2D of " + std::to_string(width) + "x" + std::to_string(height) +
                   ": a size cannot be negative; made it empty on that axis");
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    Fill(fill);
}

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Texture2D(width, height, Color::Clear()) {
    format_ = format;
    // The delegated constructor filled the pixels while format_ was still RGBA32, leaving alpha 0.
    // Filling again with the real format lets AlphaByte make RGB24 opaque.
    Fill(Color::Clear());
}

std::uint8_t Texture2D::AlphaByte(float alpha) const {
    return format_ == TextureFormat::RGB24 ? 255 : ToByte(alpha);
}

Color Texture2D::GetPixel(int x, int y) const {
    // An empty axis would give clamp an upper bound of -1, below its lower bound, which is
    // undefined.
    if (width_ == 0 || height_ == 0) return Color::Clear();
    size_t i = IndexOf(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
    return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = IndexOf(x, y);
    pixels_[i] = ToByte(color.r);
    pixels_[i + 1] = ToByte(color.g);
    pixels_[i + 2] = ToByte(color.b);
    pixels_[i + 3] = AlphaByte(color.a);
}

void Texture2D::Fill(Color color) {
    const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b),
                                  AlphaByte(color.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(rgba, rgba + 4, &pixels_[i]);
}

bool Texture2D::LoadRawTextureData(std::span<const std::uint8_t> rgba) {
    // An exact size match also keeps the copy below within pixels_. An empty texture accepts only
    // an empty buffer.
    if (rgba.size() != pixels_.size()) return false;
    std::copy(rgba.begin(), rgba.end(), pixels_.begin());
    // The copied alpha bytes may hold anything, so they are overwritten to keep RGB24 opaque.
    if (format_ != TextureFormat::RGBA32)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string message = name.empty() ? why : DescribeTexture(name) + ": " + why;
        if (error)
            *error = message;
        else
            Log::Warning("LoadImage: " + message);
        return false;
    };
    if (bytes.empty()) return fail("no image data");
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("image data too large");
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Reads only the image's header, so the size can be checked before memory is spent on
    // decoding.
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels))
        return fail("not a PNG or JPEG image (" + std::to_string(bytes.size()) +
                    " bytes): " + stbi_failure_reason());
    // The product is taken in 64 bits because two large ints could overflow. 4096 x 4096 just
    // passes; 8192 x 2049 is refused.
    if (static_cast<int64_t>(w) * h > kMaxPixels)
        return fail("image of " + std::to_string(w) + "x" + std::to_string(h) +
                    " is larger than the limit of " + std::to_string(kMaxPixels) + " pixels");
    // The final 4 asks for RGBA whatever the file holds; `channels` only reports the file's own
    // count. Members change only after this succeeds, which is what leaves the texture intact on
    // bad data.
    std::uint8_t* decoded = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
    if (!decoded) return fail(std::string("image data is damaged: ") + stbi_failure_reason());

    // Files store the top row first; we keep the bottom row first.
    width_ = w;
    height_ = h;
    format_ = TextureFormat::RGBA32;
    pixels_.resize(static_cast<size_t>(w) * h * 4);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    // With three rows, our row 0 comes from decoded row 2, row 1 from 1 and row 2 from 0.
    for (int row = 0; row < h; ++row)
        std::copy_n(decoded + static_cast<size_t>(h - 1 - row) * rowBytes, rowBytes,
                    &pixels_[row * rowBytes]);
    stbi_image_free(decoded);
    Apply();
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<std::uint8_t> png;
    if (width_ == 0 || height_ == 0) {
        Log::Warning("EncodeToPNG: " + DescribeTexture(name) + " is empty");
        return png;
    }
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // Flips into a separate buffer, since the method is const and the stored order must stay
    // bottom row first.
    std::vector<std::uint8_t> topDown(pixels_.size());
    for (int row = 0; row < height_; ++row)
        std::copy_n(&pixels_[static_cast<size_t>(height_ - 1 - row) * rowBytes], rowBytes,
                    &topDown[row * rowBytes]);
    if (!stbi_write_png_to_func(&AppendBytes, &png, width_, height_, 4, topDown.data(),
                                static_cast<int>(rowBytes))) {
        Log::Warning("EncodeToPNG: " + DescribeTexture(name) + " could not be encoded");
        // Drops whatever the callback had gathered, so that callers can take an empty result as
        // failure.
        png.clear();
    }
    return png;
}

void Texture2D::ReadPixels(const RenderTexture& source, Rect sourceRect, int destX, int destY) {
    const Texture2D& from = source.colorBuffer();
    // Floor, unlike a plain cast, sends -0.5 to -1, so that column counts as outside rather than
    // doubling up on column 0. The size is rounded, and one of zero or less copies nothing.
    const int x0 = static_cast<int>(std::floor(sourceRect.x));
    const int y0 = static_cast<int>(std::floor(sourceRect.y));
    const int w = static_cast<int>(std::lround(sourceRect.width));
    const int h = static_cast<int>(std::lround(sourceRect.height));
    for (int y = 0; y < h; ++y) {
        const int sy = y0 + y, dy = destY + y;
        if (sy < 0 || sy >= from.height_ || dy < 0 || dy >= height_) continue;
        for (int x = 0; x < w; ++x) {
            const int sx = x0 + x, dx = destX + x;
            // Skipped pixels keep their place: reading from x -2 to destX 0 leaves columns 0 and 1
            // untouched and puts source column 0 in column 2.
            if (sx < 0 || sx >= from.width_ || dx < 0 || dx >= width_) continue;
            const size_t to = IndexOf(dx, dy);
            std::copy_n(&from.pixels_[from.IndexOf(sx, sy)], 4, &pixels_[to]);
            // The four copied bytes include the source's alpha, which RGB24 must not keep.
            if (format_ == TextureFormat::RGB24) pixels_[to + 3] = 255;
        }
    }
}

void Texture2D::ReadPixels(Rect sourceRect, int destX, int destY) {
    const RenderTexture* active = RenderTexture::active();
    if (!active) {
        Log::Warning("ReadPixels into " + DescribeTexture(name) +
                     ": no render target is active; nothing was read");
        return;
    }
    ReadPixels(*active, sourceRect, destX, destY);
}

}  // namespace engine
