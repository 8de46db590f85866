#include "app/WindowFrame.h"

#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/GlRenderBackend.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace app {

void WindowFrame::Draw(engine::World& world, engine::SdlWindow& window, engine::UiRenderer& ui) {
    // Cameras that draw into textures go first, so the screen's cameras can show their
    // pictures. The screen starts black, as it stays when no camera draws on it.
    window.ClearScreen();
    std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
    std::stable_partition(cameras.begin(), cameras.end(),
                          [](const engine::Camera* c) { return c->targetTexture != nullptr; });
    for (engine::Camera* camera : cameras) camera->Render();
    const engine::DeviceFacts& facts = world.Service<engine::Device>().facts();
    ui.Render(world, facts.screenWidth, facts.screenHeight);
    if (auto* gl = dynamic_cast<engine::GlRenderBackend*>(
            &world.Service<engine::RenderSystem>().backend()))
        gl->FinishFrame(world, facts.screenWidth, facts.screenHeight);
}

}  // namespace app
