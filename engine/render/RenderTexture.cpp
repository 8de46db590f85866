/*
 * Manages a render target's colour buffer, made on demand, and one program-wide pointer to the
 * active target.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace engine {

namespace {
RenderTexture* gActive = nullptr;
}

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), depth_(depth) {}

RenderTexture::~RenderTexture() {
    // The active pointer does not own its target, so it must not outlive the object.
    if (gActive == this) gActive = nullptr;
}

void RenderTexture::Create() {
    // A second call keeps the pixels already drawn.
    if (created_) return;
    color_ = Texture2D(width_, height_, Color::Black());
    created_ = true;
}

void RenderTexture::Release() {
    color_ = Texture2D();
    created_ = false;
}

Texture2D& RenderTexture::colorBuffer() {
    Create();
    return color_;
}

RenderTexture* RenderTexture::active() {
    return gActive;
}

void RenderTexture::SetActive(RenderTexture* target) {
    gActive = target;
}

}  // namespace engine
