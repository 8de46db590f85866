#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/platform/DrawBatcher.h"
#include "engine/platform/DrawItem.h"
#include "engine/platform/LitShaderVariant.h"
#include "engine/platform/PrimitiveGeometry.h"
#include "engine/platform/SceneLighting.h"
#include "engine/render/FigureDrawItem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlDebugOverlay;
class GlFigureDrawer;
class GlMesh;
class GlShaderProgram;
class GlTextureCache;
class Material;
class MeshRenderer;
class Texture2D;
class World;
struct ShadowReach;

// Draws cameras with OpenGL 3.3 core. Each frame the visible MeshRenderers become draw items;
// opaque items sharing a mesh and texture go in one instanced call, lit by the scene's sun
// (with its shadow map, fitted round the camera), the sky's hemisphere light and fog, over
// a sky gradient for sky cameras (or the camera's solid colour). See-through parts are drawn
// after the opaque ones, far to near, pulled a little towards the camera in depth so that a
// pane lying on a body (a car's glass on its roof) always shows instead of flickering with
// it. The screen is drawn with 4x multisampling into a framebuffer of our own and copied out.
// Render-texture targets are drawn off screen into a GL texture that the UI can show, and
// read back into their colour buffer unless only the screen shows them. The view's items
// and the shadow map's casters are culled against their own frusta before batching. Needs the
// window's context current for its whole life.
class GlRenderBackend final : public RenderBackend {
  public:
    // The sun when the scene has no light of its own: high, from behind the left shoulder.
    static constexpr Vector3 kDefaultLightDirection{0.32f, -0.77f, 0.55f};
    static constexpr int kScreenSamples = 4;
    // Round shapes further than this are drawn with their coarse meshes; nearer, with the
    // coarsest whose outline keeps within half a pixel of the curve at their size on screen
    // (PrimitiveGeometry::ForRadius), and in the shadow map within half a texel.
    static constexpr float kCoarseBeyond = 40.0f;
    // Pictures only shown on screen (RenderTexture::readBack false: the minimap) are redrawn
    // on every third window frame; a map that catches up ten times a second looks the same.
    static constexpr int kScreenOnlyRedrawEvery = 3;
    // On a software rasteriser the sun's shadow map is redrawn on every second window frame;
    // sooner when the view has moved further than kShadowJump metres since.
    static constexpr int kSoftwareShadowEvery = 2;
    static constexpr float kShadowJump = 4.0f;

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
    // GL clip space -1..1 to the shadow map's texture space 0..1.
    static Matrix4x4 ClipToTexture();

    // The framebuffer that stands for the screen (0, the window's, unless drawing off screen).
    void SetScreenFramebuffer(unsigned framebuffer) { screenFramebuffer_ = framebuffer; }
    // Multisampling of the screen's framebuffer; below 2 is none. Unless set, kScreenSamples
    // on graphics hardware and none on a software rasteriser, where 4x samples cost more
    // than the rest of the frame together (see docs/PERFORMANCE.md).
    void SetScreenSamples(int samples) { screenSamples_ = samples; }
    // The share of the window's width and height the screen's 3D view is drawn at, stretched
    // smoothly to the window (the UI stays sharp), and of pictures only shown on screen (the
    // minimap). Unless set, kSoftwareRenderScale on a software rasteriser, which spends its
    // time shading pixels, and 1 on graphics hardware.
    void SetRenderScale(float scale) { renderScale_ = scale; }
    static constexpr float kSoftwareRenderScale = 0.5f;
    // Whether the driver rasterises on the CPU (Mesa's llvmpipe, softpipe).
    static bool IsSoftwareRenderer(const std::string& rendererName);
    // Draw calls since the last call, which starts counting again.
    int TakeDrawCalls();
    // The end of a window frame, after the UI: the debug overlay (F3) on top.
    void FinishFrame(const World& world, int screenWidth, int screenHeight);

  private:
    struct OffscreenTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        int samples = 0;
        int framesSinceDrawn = 0;
    };
    // What the colour pass's programs are given once per pass.
    struct PassUniforms {
        Matrix4x4 viewProjection, shadowMatrix;
        SceneLighting lighting;
        Vector3 eye;
        Color fogColor;
        int fogMode = 0;
        bool shadows = false;
        std::set<const GlShaderProgram*> primed;
    };
    void AdaptToDriver();
    void BindTarget(RenderTexture* target, int& width, int& height);
    int DrawnSize(const RenderTexture& target, int size) const;
    int ScaledToView(int size) const;
    bool Fits(const OffscreenTarget& made, const RenderTexture& target) const;
    bool BindScreenTarget(int width, int height);
    void ResolveScreen(int width, int height);
    void Clear(const Camera& camera);
    void DrawSky(const Camera& camera, const SceneLighting& lighting, Color sky);
    bool SkipsThisFrame(const RenderTexture& target);
    bool ShadowMapDue(Vector3 focus, Vector3 sunDirection);
    std::vector<DrawItem> GatherItems(const Camera& camera, const SceneLighting& lighting,
                                      const ShadowReach* shadows);
    void AppendFigures(const Camera& camera, const ShadowReach* shadows,
                       std::vector<DrawItem>& items);
    void DrawShadowMap(std::vector<DrawItem>& casters, const Matrix4x4& sunViewProjection);
    void DrawScene(const Camera& camera, std::vector<DrawItem>& items,
                   const SceneLighting& lighting, bool shadows);
    void DrawBatches(const std::vector<DrawItem>& items, const std::vector<DrawBatch>& batches,
                     unsigned buffer, bool colourPass);
    GlShaderProgram& LitProgram(const LitShaderVariant& variant);
    void UseLitProgramFor(const DrawItem& item);
    void UploadInstances(const std::vector<DrawItem>& items, unsigned buffer);
    void Cull(const GlMesh& mesh, bool mirrored);
    void ReadBack(RenderTexture& target);
    void EnsureShadowMap();
    const GlMesh& MeshFor(PrimitiveMesh mesh, PrimitiveGeometry::Level level);
    // The meshes of a round shape of `radius` metres `distance` away for the view and for the
    // shadow map.
    void ChooseMeshes(DrawItem& item, PrimitiveMesh mesh, float radius);
    void MeasureView(const Camera& camera, const RenderTexture* target);

    std::map<int, std::unique_ptr<GlShaderProgram>> litPrograms_;  // by LitShaderVariant::Key
    PassUniforms pass_;
    const GlShaderProgram* current_ = nullptr;
    std::unique_ptr<GlShaderProgram> depthProgram_;
    std::unique_ptr<GlShaderProgram> skyProgram_;
    std::unique_ptr<GlShaderProgram> stretchProgram_;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlDebugOverlay> overlay_;
    std::unique_ptr<GlFigureDrawer> figures_;
    std::vector<FigureDrawItem> figureItems_;
    std::map<std::pair<PrimitiveMesh, PrimitiveGeometry::Level>, std::unique_ptr<GlMesh>> meshes_;
    float pixelsPerMetre_ = 0.0f;  // this view's, at a metre away unless orthographic
    bool orthographicView_ = false;
    float shadowTexel_ = 1.0f;  // metres
    std::map<const RenderTexture*, OffscreenTarget> targets_;
    OffscreenTarget screen_;
    unsigned screenTexture_ = 0;  // the screen's colour when drawn scaled, stretched from
    unsigned screenFramebuffer_ = 0;
    int screenSamples_ = -1;     // -1: by the driver
    float renderScale_ = -1.0f;  // -1: by the driver
    bool adapted_ = false, software_ = false;
    int shadowMapSize_ = 0;
    unsigned emptyVertexArray_ = 0;
    unsigned instanceBuffers_[2] = {0, 0};
    unsigned shadowFramebuffer_ = 0, shadowMap_ = 0;
    Matrix4x4 shadowViewProjection_;  // the sun's view the shadow map was last drawn with
    Vector3 shadowFocus_, shadowSun_;
    int framesSinceShadowMap_ = 0;
    std::vector<float> instanceData_;
    int drawCalls_ = 0;
    // GL_BACK for opaque things, GL_FRONT in the shadow map, 0 (none) for see-through ones.
    unsigned cullFace_ = 0;
};

}  // namespace engine
