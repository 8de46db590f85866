#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlFigureDrawer;
class GlMesh;
class GlShaderProgram;
class GlTextureCache;
class Material;
class MeshRenderer;
class Texture2D;

// Draws cameras with OpenGL 3.3 core: every visible MeshRenderer's primitive with its
// material's colour and main texture, lit by one directional light plus the scene's ambient
// light, over the camera's clear (sky or solid colour). See-through parts are drawn after the
// opaque ones, far to near, pulled a little towards the camera in depth so that a pane lying
// on a body (a car's glass on its roof) always shows instead of flickering with it.
// Render-texture targets are drawn off screen into a GL texture that the UI can show, and
// read back into their colour buffer. Needs the window's context current for its whole life.
class GlRenderBackend final : public RenderBackend {
  public:
    // The sun when the scene has no light of its own: high, from behind the left shoulder.
    static constexpr Vector3 kDefaultLightDirection{0.32f, -0.77f, 0.55f};

    // Throws std::runtime_error when the shaders do not build on this driver.
    GlRenderBackend();
    ~GlRenderBackend() override;

    void RenderCamera(const Camera& camera, RenderTexture* target) override;
    const char* name() const override { return "opengl"; }

    // The GL texture a render texture was last drawn into; 0 before its first drawing.
    unsigned ColorTextureOf(const RenderTexture& target) const;
    // The GL texture of a picture in memory, uploaded when it changed; 0 for an empty one.
    unsigned TextureOf(const std::shared_ptr<Texture2D>& picture) const;

    // What a camera clears to: the skybox material's tint (or colour) for sky cameras when
    // the scene has a skybox, otherwise the camera's background colour, always opaque.
    static Color ClearColorFor(const Camera& camera, const Material* skybox);
    // Materials whose shader is unlit, a sprite or UI shader are drawn without lighting.
    static bool IsUnlit(const Material& material);

  private:
    struct OffscreenTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    void BindTarget(RenderTexture* target, int& width, int& height);
    void Clear(const Camera& camera);
    void DrawRenderers(const Camera& camera);
    void DrawRenderer(const MeshRenderer& renderer);
    void ReadBack(RenderTexture& target);
    const GlMesh& MeshFor(PrimitiveMesh mesh);

    std::unique_ptr<GlShaderProgram> program_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlFigureDrawer> figures_;
    std::map<PrimitiveMesh, std::unique_ptr<GlMesh>> meshes_;
    std::map<const RenderTexture*, OffscreenTarget> targets_;
};

}  // namespace engine
