#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace engine {

class Texture2D;

// GPU copies of textures, uploaded on first use and again whenever a texture's revision
// changes; copies of textures nobody holds any more are freed by Purge.
class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture name for `texture`, current with its pixels; 0 for an empty texture.
    unsigned Get(const std::shared_ptr<Texture2D>& texture);
    void Purge();
    // Whether textures shrunk on screen blend their two nearest mipmap levels (the default)
    // or take the nearer one: half the texel reads, for a software rasteriser. For textures
    // uploaded from now on.
    void SetBlendsMipmaps(bool blends) { blendsMipmaps_ = blends; }

  private:
    struct Entry {
        std::weak_ptr<Texture2D> owner;
        unsigned name = 0;
        uint64_t revision = 0;
        int width = 0;
        int height = 0;
    };
    void Upload(const Texture2D& texture, Entry& entry) const;

    std::map<const Texture2D*, Entry> entries_;
    bool blendsMipmaps_ = true;
};

}  // namespace engine
