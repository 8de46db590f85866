#include "engine/platform/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/platform/GlFigureDrawer.h"
#include "engine/platform/GlMesh.h"
#include "engine/platform/GlShaderProgram.h"
#include "engine/platform/GlTextureCache.h"
#include "engine/platform/PrimitiveGeometry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uTextureScale;
uniform vec2 uTextureOffset;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = mat3(uNormalMatrix) * aNormal;
    vUv = aUv * uTextureScale + uTextureOffset;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Lambert light wrapped a little, so that faces turned from the sun keep their shape.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uUnlit;
uniform vec3 uLightDirection;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
    if (uUnlit != 0) { fragColor = base; return; }
    float facing = dot(normalize(vNormal), -uLightDirection);
    float diffuse = max(facing * 0.8 + 0.2, 0.0);
    fragColor = vec4(base.rgb * (uAmbient + vec3(diffuse)), base.a);
}
)";

struct DrawItem {
    const MeshRenderer* renderer;
    float distance;
};

const Material* MaterialOf(const MeshRenderer& renderer) {
    return renderer.sharedMaterial;
}

bool IsTransparent(const MeshRenderer& renderer) {
    const Material* material = MaterialOf(renderer);
    return material && material->color().a < 0.999f;
}

}  // namespace

GlRenderBackend::GlRenderBackend()
    : textures_(std::make_unique<GlTextureCache>()), figures_(std::make_unique<GlFigureDrawer>()) {
    std::string error;
    program_ = std::make_unique<GlShaderProgram>(kVertexShader, kFragmentShader, error);
    if (!program_->valid()) throw std::runtime_error(error);
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [key, target] : targets_) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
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

const GlMesh& GlRenderBackend::MeshFor(PrimitiveMesh mesh) {
    auto& slot = meshes_[mesh];
    if (!slot) slot = std::make_unique<GlMesh>(PrimitiveGeometry::Build(mesh));
    return *slot;
}

void GlRenderBackend::BindTarget(RenderTexture* target, int& width, int& height) {
    if (!target) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width = Device::Facts().screenWidth;
        height = Device::Facts().screenHeight;
        return;
    }
    OffscreenTarget& t = targets_[target];
    width = target->width();
    height = target->height();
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

unsigned GlRenderBackend::ColorTextureOf(const RenderTexture& target) const {
    auto found = targets_.find(&target);
    if (found == targets_.end() || found->second.width != target.width() ||
        found->second.height != target.height())
        return 0;
    return found->second.color;
}

unsigned GlRenderBackend::TextureOf(const std::shared_ptr<Texture2D>& picture) const {
    return picture ? textures_->Get(picture) : 0;
}

void GlRenderBackend::RenderCamera(const Camera& camera, RenderTexture* target) {
    int width = 0, height = 0;
    BindTarget(target, width, height);
    if (width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    Clear(camera);
    DrawRenderers(camera);
    if (target) {
        ReadBack(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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

// Opaque things first, then see-through ones from far to near so that they blend over.
void GlRenderBackend::DrawRenderers(const Camera& camera) {
    std::vector<DrawItem> opaque, transparent;
    const Vector3 eye = camera.transform().position();
    for (const MeshRenderer* renderer : camera.world().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->isActiveAndEnabled() || renderer->destroyed()) continue;
        if (!camera.CanSee(renderer->bounds(), renderer->gameObject().layer())) continue;
        const float distance = (renderer->transform().position() - eye).magnitude();
        (IsTransparent(*renderer) ? transparent : opaque).push_back({renderer, distance});
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    program_->Use();
    program_->SetMatrix("uViewProjection",
                        camera.projectionMatrix() * camera.worldToCameraMatrix());
    program_->SetVector("uLightDirection", kDefaultLightDirection.normalized());
    const Color ambient = camera.world().Service<RenderSystem>().ambientLight;
    program_->SetVector("uAmbient", {ambient.r, ambient.g, ambient.b});
    program_->SetInt("uTexture", 0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // quads and planes are seen from both sides
    glDisable(GL_BLEND);
    for (const DrawItem& item : opaque) DrawRenderer(*item.renderer);
    figures_->Draw(camera, *program_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // A pane that shares a plane with an opaque face would win or lose the depth test pixel
    // by pixel, and differently each frame as the view moves; nudged nearer, it always wins.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (const DrawItem& item : transparent) DrawRenderer(*item.renderer);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
}

void GlRenderBackend::DrawRenderer(const MeshRenderer& renderer) {
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    program_->SetMatrix("uModel", model);
    program_->SetMatrix("uNormalMatrix", model.Inverse().Transpose());
    const Material* material = MaterialOf(renderer);
    program_->SetColor("uColor", material ? material->color() : Color::White());
    program_->SetInt("uUnlit", material && IsUnlit(*material) ? 1 : 0);
    unsigned texture = material ? textures_->Get(material->mainTexture()) : 0;
    program_->SetInt("uHasTexture", texture ? 1 : 0);
    const Vector2 scale = material ? material->mainTextureScale() : Vector2::One();
    const Vector2 offset = material ? material->mainTextureOffset() : Vector2::Zero();
    program_->SetVector2("uTextureScale", scale.x, scale.y);
    program_->SetVector2("uTextureOffset", offset.x, offset.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    MeshFor(renderer.mesh).Draw();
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
