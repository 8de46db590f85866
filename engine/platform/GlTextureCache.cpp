#include "engine/platform/GlTextureCache.h"

#include <epoxy/gl.h>

#include "engine/render/Texture2D.h"

namespace engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.name);
}

unsigned GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
    Entry& entry = entries_[texture.get()];
    if (entry.owner.lock() != texture) {
        // A freed texture's address reused by another: start over.
        if (entry.name) glDeleteTextures(1, &entry.name);
        entry = Entry{};
        entry.owner = texture;
    }
    if (!entry.name || entry.revision != texture->revision() || entry.width != texture->width() ||
        entry.height != texture->height())
        Upload(*texture, entry);
    return entry.name;
}

// Row 0 of a Texture2D is its bottom row, as GL expects, so the pixels go up as they are.
void GlTextureCache::Upload(const Texture2D& texture, Entry& entry) const {
    if (!entry.name) glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    // Surfaces are tiled many times over (the ground a hundred times): seen from afar they
    // shimmer without mipmaps, and sampling the small levels is cheaper too.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    blendsMipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    entry.revision = texture.revision();
    entry.width = texture.width();
    entry.height = texture.height();
}

void GlTextureCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
