/*
 * Renders a world into an offscreen OpenGL framebuffer. Open makes the context, Attach hands a
 * backend aimed at its framebuffer to the world's RenderSystem, and DrawFrame then renders through
 * that. The setters and TakeDrawCalls use the backend pointer that Attach stores, so Attach has to
 * come before them.
 */
#include "app/OffscreenTownView.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/GlOffscreenContext.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace app {

std::unique_ptr<OffscreenTownView> OffscreenTownView::Open(int width, int height,
                                                           std::string& error) {
    auto context = engine::GlOffscreenContext::Open(width, height, error);
    if (!context) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OffscreenTownView> view(new OffscreenTownView());
    view->context_ = std::move(context);
    view->width_ = width;
    view->height_ = height;
    return view;
}

// Defined here because unique_ptr needs the complete GlOffscreenContext to delete it, and the
// header only declares it.
OffscreenTownView::~OffscreenTownView() = default;

void OffscreenTownView::Attach(engine::World& world) {
    engine::DeviceFacts& facts = world.Service<engine::Device>().facts();
    facts.screenWidth = width_;
    facts.screenHeight = height_;
    auto backend = std::make_unique<engine::GlRenderBackend>();
    backend->SetScreenFramebuffer(context_->framebuffer());
    // The raw pointer is taken before the move, which leaves the local backend null.
    backend_ = backend.get();
    world.Service<engine::RenderSystem>().SetBackend(std::move(backend));
}

void OffscreenTownView::SetMultisampling(bool on) {
    backend_->SetScreenSamples(on ? engine::GlRenderBackend::kScreenSamples : 0);
}

void OffscreenTownView::SetRenderScale(float scale) {
    backend_->SetRenderScale(scale);
}

int OffscreenTownView::TakeDrawCalls() {
    return backend_->TakeDrawCalls();
}

std::string OffscreenTownView::rendererName() const {
    return context_->rendererName();
}

void OffscreenTownView::DrawFrame() {
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    // The partition is stable, so cameras keep their relative order within each group.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](const engine::Camera* c) { return c->targetTexture != nullptr; });
    for (engine::Camera* camera : cameras) camera->Render();
    context_->Finish();
}

}  // namespace app
