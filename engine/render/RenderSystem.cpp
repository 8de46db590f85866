/*
 * Owns the world's render backend and keeps a lookup of render textures by name.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/HeadlessRenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(World& world)
    : WorldService(world), backend_(std::make_unique<HeadlessRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument brings back the headless backend, so backend() has an object to return. The
    // previous backend is destroyed here.
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

void RenderSystem::RegisterRenderTexture(const std::string& name, RenderTexture* texture) {
    if (texture)
        namedTextures_[name] = texture;
    else
        namedTextures_.erase(name);
}

void RenderSystem::UnregisterRenderTexture(const std::string& name, const RenderTexture* texture) {
    auto found = namedTextures_.find(name);
    // If a second texture has taken over the name, the first one's late unregister leaves the
    // newer entry alone.
    if (found != namedTextures_.end() && found->second == texture) namedTextures_.erase(found);
}

RenderTexture* RenderSystem::FindRenderTexture(std::string_view name) const {
    auto found = namedTextures_.find(name);
    return found == namedTextures_.end() ? nullptr : found->second;
}

}  // namespace engine
