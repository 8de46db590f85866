#include "engine/render/RenderSystem.h"

#include "engine/render/HeadlessRenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(World& world)
    : WorldService(world), backend_(std::make_unique<HeadlessRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

}  // namespace engine
