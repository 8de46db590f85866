#include "engine/platform/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/GlDebugOverlay.h"
#include "engine/platform/GlFigureDrawer.h"
#include "engine/platform/GlMesh.h"
#include "engine/platform/GlSceneShaders.h"
#include "engine/platform/GlShaderProgram.h"
#include "engine/platform/GlTextureCache.h"
#include "engine/platform/LitShaderVariant.h"
#include "engine/platform/PrimitiveGeometry.h"
#include "engine/platform/SceneLighting.h"
#include "engine/platform/ShadowReach.h"
#include "engine/platform/SkyGradient.h"
#include "engine/platform/SunShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ViewFrustum.h"

namespace engine {

namespace {

std::unique_ptr<GlShaderProgram> Build(const char* vertex, const char* fragment) {
    std::string error;
    auto program = std::make_unique<GlShaderProgram>(vertex, fragment, error);
    if (!program->valid()) throw std::runtime_error(error);
    return program;
}

Vector3 Rgb(Color c) {
    return {c.r, c.g, c.b};
}

bool Perspective(const Camera& camera) {
    return !camera.orthographic;
}

// Fog is for views across the town; a top-down map seen from high up would be lost in it.
bool Fogged(const Camera& camera, const SceneLighting& lighting) {
    return lighting.fog && Perspective(camera);
}

bool BeyondFog(const Bounds& bounds, Vector3 eye, float hiddenBeyond) {
    const Vector3 nearest{
        std::clamp(eye.x, bounds.center.x - bounds.extents.x, bounds.center.x + bounds.extents.x),
        std::clamp(eye.y, bounds.center.y - bounds.extents.y, bounds.center.y + bounds.extents.y),
        std::clamp(eye.z, bounds.center.z - bounds.extents.z, bounds.center.z + bounds.extents.z)};
    return (nearest - eye).magnitude() > hiddenBeyond;
}

}  // namespace

GlRenderBackend::GlRenderBackend()
    : depthProgram_(Build(GlSceneShaders::kLitVertex, GlSceneShaders::kDepthFragment)),
      skyProgram_(Build(GlSceneShaders::kSkyVertex, GlSceneShaders::kSkyFragment)),
      stretchProgram_(Build(GlSceneShaders::kSkyVertex, GlSceneShaders::kStretchFragment)),
      textures_(std::make_unique<GlTextureCache>()),
      overlay_(std::make_unique<GlDebugOverlay>()),
      figures_(std::make_unique<GlFigureDrawer>()) {
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenBuffers(2, instanceBuffers_);
    LitProgram(LitShaderVariant{.textured = true, .shadows = true, .fogMode = 3});
}

GlRenderBackend::~GlRenderBackend() {
    auto release = [](OffscreenTarget& target) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    };
    for (auto& [key, target] : targets_) release(target);
    if (screen_.framebuffer) {
        glDeleteFramebuffers(1, &screen_.framebuffer);
        glDeleteRenderbuffers(1, &screen_.color);
        glDeleteRenderbuffers(1, &screen_.depth);
        glDeleteTextures(1, &screenTexture_);
    }
    if (shadowFramebuffer_) {
        glDeleteFramebuffers(1, &shadowFramebuffer_);
        glDeleteTextures(1, &shadowMap_);
    }
    glDeleteBuffers(2, instanceBuffers_);
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

Color GlRenderBackend::ClearColorFor(const Camera& camera, const Material* skybox) {
    Color color = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::Skybox && skybox) {
        if (skybox->HasProperty("_Tint"))
            color = skybox->GetColor("_Tint");
        else if (skybox->HasProperty("_SkyTint"))
            color = skybox->GetColor("_SkyTint");
        else
            color = skybox->color();
    }
    return color.WithAlpha(1.0f);
}

bool GlRenderBackend::IsUnlit(const Material& material) {
    const std::string& shader = material.shaderName;
    return shader.starts_with("Unlit") || shader.starts_with("Sprites") || shader.starts_with("UI");
}

bool GlRenderBackend::IsSoftwareRenderer(const std::string& rendererName) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (rendererName.find(name) != std::string::npos) return true;
    return false;
}

Matrix4x4 GlRenderBackend::ClipToTexture() {
    return Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
}

int GlRenderBackend::TakeDrawCalls() {
    const int calls = drawCalls_;
    drawCalls_ = 0;
    return calls;
}

void GlRenderBackend::FinishFrame(const World& world, int screenWidth, int screenHeight) {
    overlay_->Frame(world, TakeDrawCalls(), screenWidth, screenHeight);
}

const GlMesh& GlRenderBackend::MeshFor(PrimitiveMesh mesh, PrimitiveGeometry::Level level) {
    if (!PrimitiveGeometry::IsRound(mesh)) level = PrimitiveGeometry::Level::Fine;
    auto& slot = meshes_[{mesh, level}];
    if (!slot)
        slot = std::make_unique<GlMesh>(PrimitiveGeometry::Build(mesh, level),
                                        PrimitiveGeometry::IsClosed(mesh));
    return *slot;
}

// How large a metre shows in the pixels this camera draws (at a metre away in perspective),
// and a shadow-map texel in metres, for choosing meshes.
void GlRenderBackend::MeasureView(const Camera& camera, const RenderTexture* target) {
    float height = static_cast<float>(Device::Facts().screenHeight);
    if (target)
        height = static_cast<float>(DrawnSize(*target, target->height()));
    else if (renderScale_ < 1.0f)
        height *= renderScale_;
    orthographicView_ = camera.orthographic;
    pixelsPerMetre_ =
        camera.orthographic
            ? height / (2.0f * std::max(camera.orthographicSize, 1e-3f))
            : height /
                  (2.0f * std::tan(camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f));
    shadowTexel_ = 2.0f * SunShadow::kRadius / static_cast<float>(shadowMapSize_);
}

void GlRenderBackend::ChooseMeshes(DrawItem& item, PrimitiveMesh mesh, float radius) {
    using Level = PrimitiveGeometry::Level;
    const float onScreen = orthographicView_
                               ? radius * pixelsPerMetre_
                               : radius * pixelsPerMetre_ / std::max(item.distance, 1e-3f);
    const Level view =
        item.distance > kCoarseBeyond ? Level::Coarse : PrimitiveGeometry::ForRadius(onScreen);
    item.mesh = &MeshFor(mesh, view);
    item.shadowMesh = &MeshFor(mesh, PrimitiveGeometry::ForRadius(radius / shadowTexel_));
}

// A picture read back keeps its size; one only shown on screen is drawn at the 3D view's
// scale (on a software rasteriser, half: the minimap shows smaller than its texture anyway).
int GlRenderBackend::DrawnSize(const RenderTexture& target, int size) const {
    return target.readBack ? size : ScaledToView(size);
}

// A size in pixels at the 3D view's render scale.
int GlRenderBackend::ScaledToView(int size) const {
    if (renderScale_ >= 1.0f) return size;
    return std::max(1, static_cast<int>(static_cast<float>(size) * renderScale_));
}

// Whether the target's framebuffer is made, at the size the picture is drawn at now.
bool GlRenderBackend::Fits(const OffscreenTarget& made, const RenderTexture& target) const {
    return made.framebuffer && made.width == DrawnSize(target, target.width()) &&
           made.height == DrawnSize(target, target.height());
}

void GlRenderBackend::BindTarget(RenderTexture* target, int& width, int& height) {
    OffscreenTarget& t = targets_[target];
    width = DrawnSize(*target, target->width());
    height = DrawnSize(*target, target->height());
    if (!t.framebuffer || t.width != width || t.height != height) {
        if (!t.framebuffer) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenTextures(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.width = width;
        t.height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
}

// What the driver is: a software rasteriser draws without multisampling, the 3D view at half
// the window's resolution, a smaller shadow map and textures from one mipmap level at a time
// (see docs/PERFORMANCE.md), unless set.
void GlRenderBackend::AdaptToDriver() {
    if (adapted_) return;
    adapted_ = true;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    software_ = IsSoftwareRenderer(renderer ? renderer : "");
    if (screenSamples_ < 0) screenSamples_ = software_ ? 0 : kScreenSamples;
    if (renderScale_ <= 0.0f) renderScale_ = software_ ? kSoftwareRenderScale : 1.0f;
    shadowMapSize_ = software_ ? SunShadow::kSoftwareMapSize : SunShadow::kMapSize;
    textures_->SetBlendsMipmaps(!software_);
}

// The screen's cameras draw into a framebuffer of our own when it is multisampled or drawn
// at a lower resolution than the window, remade when the window's size changes; false
// (drawing straight onto the screen) when neither, or where the driver cannot multisample.
// Multisampling is for full resolution only; a scaled view is smoothed by its upscaling.
bool GlRenderBackend::BindScreenTarget(int width, int height) {
    const bool scaled = renderScale_ < 1.0f;
    const int drawWidth = ScaledToView(width);
    const int drawHeight = ScaledToView(height);
    const int wanted = scaled ? 0 : screenSamples_;
    if (!scaled && (screen_.samples < 0 || wanted < 2)) return false;
    if (!screen_.framebuffer || screen_.width != drawWidth || screen_.height != drawHeight ||
        (screen_.samples >= 2) != (wanted >= 2)) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = wanted < 2 ? 0 : std::min(wanted, static_cast<int>(maxSamples));
        if (!scaled && samples < 2) {
            screen_.samples = -1;
            return false;
        }
        if (!screen_.framebuffer) {
            glGenFramebuffers(1, &screen_.framebuffer);
            glGenRenderbuffers(1, &screen_.color);
            glGenRenderbuffers(1, &screen_.depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, screen_.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, drawWidth,
                                         drawHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
        if (scaled) {
            // A texture, for the stretch to sample.
            if (!screenTexture_) glGenTextures(1, &screenTexture_);
            glBindTexture(GL_TEXTURE_2D, screenTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, drawWidth, drawHeight, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   screenTexture_, 0);
        } else {
            glBindRenderbuffer(GL_RENDERBUFFER, screen_.color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, drawWidth,
                                             drawHeight);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      screen_.color);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  screen_.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            screen_.samples = -1;
            return false;
        }
        screen_.width = drawWidth;
        screen_.height = drawHeight;
        screen_.samples = samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.framebuffer);
    return true;
}

// Our framebuffer onto the screen: resolved when multisampled; when drawn at a lower
// resolution, stretched smoothly by drawing its texture over the window (on a software
// rasteriser cheaper than a filtered blit).
void GlRenderBackend::ResolveScreen(int width, int height) {
    const bool stretched = screen_.width != width || screen_.height != height;
    if (stretched && screenTexture_) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        stretchProgram_->Use();
        stretchProgram_->SetInt("uPicture", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, screenTexture_);
        glBindVertexArray(emptyVertexArray_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        return;  // what follows (the UI) draws on the whole window
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screenFramebuffer_);
    glBlitFramebuffer(0, 0, screen_.width, screen_.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      stretched ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    glViewport(0, 0, width, height);  // what follows (the UI) draws on the whole window
}

void GlRenderBackend::EnsureShadowMap() {
    if (shadowFramebuffer_) return;
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowMapSize_, shadowMapSize_, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

// On a software rasteriser the sun's shadow map is drawn on every kSoftwareShadowEvery-th
// window frame and reused (with the sun's view it was drawn with) in between; at once when
// there is none yet, the sun turned, or the view moved a good way (a new scene, a teleport).
bool GlRenderBackend::ShadowMapDue(Vector3 focus, Vector3 sunDirection) {
    const int every = software_ ? kSoftwareShadowEvery : 1;
    const bool stale = !shadowFramebuffer_ || (focus - shadowFocus_).magnitude() > kShadowJump ||
                       (sunDirection - shadowSun_).magnitude() > 1e-4f;
    if (!stale && ++framesSinceShadowMap_ < every) return false;
    framesSinceShadowMap_ = 0;
    return true;
}

// A picture only shown on screen is drawn on every kScreenOnlyRedrawEvery-th of its
// camera's frames (one call a window frame), and at once when it is new or resized.
bool GlRenderBackend::SkipsThisFrame(const RenderTexture& target) {
    if (target.readBack) return false;
    OffscreenTarget& t = targets_[&target];
    if (Fits(t, target) && ++t.framesSinceDrawn < kScreenOnlyRedrawEvery) return true;
    t.framesSinceDrawn = 0;
    return false;
}

unsigned GlRenderBackend::ColorTextureOf(const RenderTexture& target) const {
    auto found = targets_.find(&target);
    if (found == targets_.end() || !Fits(found->second, target)) return 0;
    return found->second.color;
}

unsigned GlRenderBackend::TextureOf(const std::shared_ptr<Texture2D>& picture) const {
    return picture ? textures_->Get(picture) : 0;
}

// Shadows only for perspective views of the screen: the minimap's top-down view has none.
void GlRenderBackend::RenderCamera(const Camera& camera, RenderTexture* target) {
    AdaptToDriver();
    if (target && SkipsThisFrame(*target)) return;
    const SceneLighting lighting = SceneLighting::From(camera.world());
    const bool shadows = lighting.shadows && !target && Perspective(camera);
    std::optional<ShadowReach> reach;
    if (shadows) {
        const Vector3 focus =
            SunShadow::FocusFor(camera.transform().position(), camera.transform().forward());
        if (ShadowMapDue(focus, lighting.sunDirection)) {
            shadowViewProjection_ = SunShadow::ViewProjection(lighting.sunDirection, focus,
                                                              SunShadow::kRadius, shadowMapSize_);
            reach.emplace(
                ShadowReach{ViewFrustum(shadowViewProjection_), focus, SunShadow::kRadius});
        }
    }
    MeasureView(camera, target);
    std::vector<DrawItem> items = GatherItems(camera, lighting, reach ? &*reach : nullptr);
    if (reach) {
        std::vector<DrawItem> casters;
        for (const DrawItem& item : items)
            if (item.castShadows && !item.transparent() && !item.unlit) {
                casters.push_back(item);
                casters.back().mesh = item.shadowMesh;
            }
        DrawShadowMap(casters, shadowViewProjection_);
        shadowFocus_ = reach->focus;
        shadowSun_ = lighting.sunDirection;
    }
    int width = 0, height = 0;
    bool ownScreen = false;
    if (target) {
        BindTarget(target, width, height);
    } else {
        width = Device::Facts().screenWidth;
        height = Device::Facts().screenHeight;
        if (width <= 0 || height <= 0) return;
        ownScreen = BindScreenTarget(width, height);
        if (!ownScreen) glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    }
    if (width <= 0 || height <= 0) return;
    if (ownScreen)
        glViewport(0, 0, screen_.width, screen_.height);
    else
        glViewport(0, 0, width, height);
    Clear(camera);
    pass_.shadowMatrix = ClipToTexture() * shadowViewProjection_;
    DrawScene(camera, items, lighting, shadows);
    if (target) {
        if (target->readBack) ReadBack(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    } else if (ownScreen) {
        ResolveScreen(width, height);
    }
    textures_->Purge();
}

void GlRenderBackend::Clear(const Camera& camera) {
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: {
            const Color c = ClearColorFor(camera, camera.world().Service<RenderSystem>().skybox);
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderBackend::DrawSky(const Camera& camera, const SceneLighting& lighting, Color sky) {
    const SkyGradient gradient = SkyGradient::For(sky, lighting);
    skyProgram_->Use();
    const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    skyProgram_->SetMatrix("uInverseViewProjection", viewProjection.Inverse());
    skyProgram_->SetVector("uZenith", Rgb(gradient.zenith));
    skyProgram_->SetVector("uHorizon", Rgb(gradient.horizon));
    skyProgram_->SetVector("uSunDirection", lighting.sunDirection);
    skyProgram_->SetVector("uSunColor", Rgb(lighting.sunColor));
    // At the far plane: it passes only where the depth is still clear.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVertexArray_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++drawCalls_;
    glDepthMask(GL_TRUE);
}

// Every renderer in the camera's view, and with shadows those out of it inside the sun's
// box that may cast a shadow into it; none that the fog hides entirely. The view's and the
// sun's frusta are built once for all the renderers.
std::vector<DrawItem> GlRenderBackend::GatherItems(const Camera& camera,
                                                   const SceneLighting& lighting,
                                                   const ShadowReach* shadows) {
    std::vector<DrawItem> items;
    const Vector3 eye = camera.transform().position();
    const bool fog = Fogged(camera, lighting);
    const float hiddenBeyond = lighting.HiddenBeyond();
    const ViewFrustum view = camera.frustum();
    for (const MeshRenderer* renderer : camera.world().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled() || renderer->destroyed()) continue;
        const Bounds bounds = renderer->bounds();
        const bool inView =
            camera.DrawsLayer(renderer->gameObject().layer()) && view.Overlaps(bounds);
        const bool casts = renderer->castShadows && shadows && shadows->Casts(bounds);
        if (!inView && !casts) continue;
        if (fog && BeyondFog(bounds, eye, hiddenBeyond)) continue;
        DrawItem item;
        item.distance = (renderer->transform().position() - eye).magnitude();
        ChooseMeshes(item, renderer->mesh,
                     std::max({bounds.extents.x, bounds.extents.y, bounds.extents.z}));
        item.model = renderer->transform().localToWorldMatrix();
        item.mirrored = DrawItem::Mirrors(item.model);
        if (const Material* material = renderer->sharedMaterial) {
            item.color = material->color();
            item.texture = textures_->Get(material->mainTexture());
            item.textureScale = material->mainTextureScale();
            item.textureOffset = material->mainTextureOffset();
            item.unlit = IsUnlit(*material);
        }
        item.castShadows = casts;
        item.inView = inView;
        item.center = bounds.center;
        item.extents = bounds.extents;
        items.push_back(item);
    }
    AppendFigures(camera, shadows, items);
    return items;
}

// The posed people, wheels and lamps in sight join the frame's items, so that they are
// batched and cast shadows like everything else.
void GlRenderBackend::AppendFigures(const Camera& camera, const ShadowReach* shadows,
                                    std::vector<DrawItem>& items) {
    figureItems_.clear();
    figures_->Collect(camera, figureItems_);
    const Vector3 eye = camera.transform().position();
    for (const FigureDrawItem& part : figureItems_) {
        DrawItem item;
        item.center = part.world.MultiplyPoint3x4(Vector3::Zero());
        item.distance = (item.center - eye).magnitude();
        item.model = part.world;
        item.mirrored = DrawItem::Mirrors(item.model);
        item.color = part.color;
        item.unlit = part.unlit;
        const float reach =
            std::max({part.world.GetColumn(0).magnitude(), part.world.GetColumn(1).magnitude(),
                      part.world.GetColumn(2).magnitude()});
        item.extents = Vector3::One() * reach;
        ChooseMeshes(item, part.mesh, reach * 0.5f);
        item.castShadows =
            !part.unlit && shadows && shadows->Casts(Bounds{item.center, item.extents});
        items.push_back(item);
    }
    figures_->Lean(camera.world());
}

void GlRenderBackend::DrawShadowMap(std::vector<DrawItem>& casters,
                                    const Matrix4x4& sunViewProjection) {
    EnsureShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, shadowMapSize_, shadowMapSize_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Closed casters by their far sides from the sun: the faces lit by it are then never
    // compared with their own depth.
    cullFace_ = GL_FRONT;
    // Pushed back by its slope, so that lit faces are not shadowed by themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    depthProgram_->Use();
    depthProgram_->SetMatrix("uViewProjection", sunViewProjection);
    const std::vector<DrawBatch> batches = DrawBatcher::ByMesh(casters);
    UploadInstances(casters, instanceBuffers_[1]);
    DrawBatches(casters, batches, instanceBuffers_[1], false);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Opaque things first, then the sky where they left the depth clear (shading only the pixels
// it shows), then see-through ones from far to near so that they blend over.
void GlRenderBackend::DrawScene(const Camera& camera, std::vector<DrawItem>& items,
                                const SceneLighting& lighting, bool shadows) {
    std::vector<DrawItem> drawn;
    drawn.reserve(items.size());
    for (const DrawItem& item : items)
        if (item.inView) drawn.push_back(item);
    const auto firstSeeThrough = std::stable_partition(
        drawn.begin(), drawn.end(), [](const DrawItem& item) { return !item.transparent(); });
    std::vector<DrawItem> transparent(firstSeeThrough, drawn.end());
    drawn.erase(firstSeeThrough, drawn.end());
    const std::vector<DrawBatch> opaqueBatches = DrawBatcher::ByMaterial(drawn);
    // The see-through runs follow the opaque items in the same instance buffer.
    std::vector<DrawBatch> transparentBatches = DrawBatcher::FarToNear(transparent);
    for (DrawBatch& batch : transparentBatches) batch.first += drawn.size();
    drawn.insert(drawn.end(), transparent.begin(), transparent.end());
    UploadInstances(drawn, instanceBuffers_[0]);

    const Color sky = ClearColorFor(camera, camera.world().Service<RenderSystem>().skybox);
    const bool skyCamera = camera.clearFlags == CameraClearFlags::Skybox;
    pass_.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass_.lighting = lighting;
    pass_.eye = camera.transform().position();
    pass_.fogMode = Fogged(camera, lighting) ? static_cast<int>(lighting.fogMode) : 0;
    pass_.fogColor = skyCamera ? SkyGradient::For(sky, lighting).horizon : lighting.fogColor;
    pass_.shadows = shadows;
    pass_.primed.clear();
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_ : 0);
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    cullFace_ = GL_BACK;  // closed meshes only: quads and planes are seen from both sides
    glDisable(GL_BLEND);
    DrawBatches(drawn, opaqueBatches, instanceBuffers_[0], true);
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(camera, lighting, sky);
        current_ = nullptr;
        glEnable(GL_DEPTH_TEST);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // A pane that shares a plane with an opaque face would win or lose the depth test pixel
    // by pixel, and differently each frame as the view moves; nudged nearer, it always wins.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    cullFace_ = 0;  // a see-through box shows its far side through its near one
    DrawBatches(drawn, transparentBatches, instanceBuffers_[0], true);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

GlShaderProgram& GlRenderBackend::LitProgram(const LitShaderVariant& variant) {
    auto& slot = litPrograms_[variant.Key()];
    if (!slot) slot = Build(GlSceneShaders::kLitVertex, variant.FragmentSource().c_str());
    return *slot;
}

// The program for a batch in this colour pass, given the pass's uniforms the first time
// it is used in the pass.
void GlRenderBackend::UseLitProgramFor(const DrawItem& item) {
    const LitShaderVariant variant{.textured = item.texture != 0,
                                   .unlit = item.unlit,
                                   .shadows = pass_.shadows,
                                   .oneShadowTap = software_,
                                   .fogMode = pass_.fogMode};
    GlShaderProgram& program = LitProgram(variant);
    if (&program == current_) return;
    program.Use();
    current_ = &program;
    if (!pass_.primed.insert(&program).second) return;
    const SceneLighting& lighting = pass_.lighting;
    program.SetMatrix("uViewProjection", pass_.viewProjection);
    program.SetMatrix("uShadowMatrix", pass_.shadowMatrix);
    program.SetVector("uSunDirection", lighting.sunDirection);
    program.SetVector("uSunColor", Rgb(lighting.sunColor));
    program.SetVector("uAmbientSky", Rgb(lighting.ambientSky));
    program.SetVector("uAmbientGround", Rgb(lighting.ambientGround));
    program.SetVector("uEye", pass_.eye);
    program.SetVector("uFogColor", Rgb(pass_.fogColor));
    program.SetVector("uFogParams", {lighting.fogDensity, lighting.fogStart, lighting.fogEnd});
    program.SetFloat("uShadowStrength", lighting.shadowStrength);
    program.SetFloat("uShadowTexel", 1.0f / static_cast<float>(shadowMapSize_));
    program.SetInt("uTexture", 0);
    program.SetInt("uShadowMap", 1);
}

void GlRenderBackend::UploadInstances(const std::vector<DrawItem>& items, unsigned buffer) {
    instanceData_.clear();
    instanceData_.reserve(items.size() * GlMesh::kFloatsPerInstance);
    for (const DrawItem& item : items) {
        const float* model = item.model.data();
        instanceData_.insert(instanceData_.end(), model, model + 16);
        for (float f : {item.color.r, item.color.g, item.color.b, item.color.a, item.textureScale.x,
                        item.textureScale.y, item.textureOffset.x, item.textureOffset.y})
            instanceData_.push_back(f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlRenderBackend::DrawBatches(const std::vector<DrawItem>& items,
                                  const std::vector<DrawBatch>& batches, unsigned buffer,
                                  bool colourPass) {
    for (const DrawBatch& batch : batches) {
        const DrawItem& first = items[batch.first];
        if (colourPass) {
            UseLitProgramFor(first);
            glBindTexture(GL_TEXTURE_2D, first.texture);
        }
        Cull(*first.mesh, first.mirrored);
        first.mesh->DrawInstanced(buffer, batch.first, static_cast<int>(batch.count));
        ++drawCalls_;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Closed meshes lose the side cullFace_ names; a mirrored model matrix winds its triangles
// the other way round on screen. The engine's axes are left-handed and its triangles are
// clockwise seen from outside, which the camera's handedness flip makes anticlockwise in
// GL's window space.
void GlRenderBackend::Cull(const GlMesh& mesh, bool mirrored) {
    if (!mesh.closed() || cullFace_ == 0) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cullFace_);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
}

void GlRenderBackend::ReadBack(RenderTexture& target) {
    const int width = target.width(), height = target.height();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    Texture2D& buffer = target.colorBuffer();
    if (buffer.LoadRawTextureData(pixels)) buffer.Apply();
}

}  // namespace engine
