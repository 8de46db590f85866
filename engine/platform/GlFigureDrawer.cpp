#include "engine/platform/GlFigureDrawer.h"

#include "engine/platform/GlMesh.h"
#include "engine/platform/GlShaderProgram.h"
#include "engine/platform/PrimitiveGeometry.h"
#include "engine/render/Camera.h"

namespace engine {

GlFigureDrawer::GlFigureDrawer() = default;
GlFigureDrawer::~GlFigureDrawer() = default;

const GlMesh& GlFigureDrawer::MeshFor(PrimitiveMesh mesh) {
    auto& slot = meshes_[mesh];
    if (!slot) slot = std::make_unique<GlMesh>(PrimitiveGeometry::Build(mesh));
    return *slot;
}

void GlFigureDrawer::Collect(const Camera& camera, std::vector<FigureDrawItem>& out) {
    scene_.Collect(camera, out);
}

void GlFigureDrawer::Draw(const Camera& camera, const GlShaderProgram& program) {
    items_.clear();
    scene_.Collect(camera, items_);
    DrawItems(program);
    // A frame late for the body parts already drawn, which does not show.
    leans_.Apply(camera.world());
}

void GlFigureDrawer::DrawItems(const GlShaderProgram& program) {
    if (items_.empty()) return;
    program.SetInt("uHasTexture", 0);
    program.SetVector2("uTextureScale", 1.0f, 1.0f);
    program.SetVector2("uTextureOffset", 0.0f, 0.0f);
    for (const FigureDrawItem& item : items_) {
        program.SetMatrix("uModel", item.world);
        program.SetMatrix("uNormalMatrix", item.world.Inverse().Transpose());
        program.SetColor("uColor", item.color);
        program.SetInt("uUnlit", item.unlit ? 1 : 0);
        MeshFor(item.mesh).Draw();
    }
}

}  // namespace engine
