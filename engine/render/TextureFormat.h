#pragma once

namespace engine {

// How a texture's pixels are kept. RGB24 has no alpha: every pixel reads fully opaque.
enum class TextureFormat { RGBA32, RGB24 };

}  // namespace engine
