/*
 * Passes the renderer's calls on to the scene objects it owns, one for figure primitives and one
 * for leaning.
 */
#include "engine/platform/GlFigureDrawer.h"

#include "engine/render/Camera.h"

namespace engine {

GlFigureDrawer::GlFigureDrawer() = default;
GlFigureDrawer::~GlFigureDrawer() = default;

void GlFigureDrawer::Collect(const Camera& camera, std::vector<FigureDrawItem>& out) {
    scene_.Collect(camera, out);
}

void GlFigureDrawer::Lean(World& world) {
    leans_.Apply(world);
}

}  // namespace engine
