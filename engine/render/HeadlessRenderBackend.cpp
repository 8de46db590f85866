/*
 * Fills the target with the camera's background colour when the camera clears colour, and does
 * nothing when there is no target.
 */
#include "engine/render/HeadlessRenderBackend.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine {

void HeadlessRenderBackend::RenderCamera(const Camera& camera, RenderTexture* target) {
    if (!target) return;  // no screen to draw on
    if (camera.clearFlags == CameraClearFlags::SolidColor ||
        camera.clearFlags == CameraClearFlags::Skybox)
        target->colorBuffer().Fill(camera.backgroundColor);
}

}  // namespace engine
