#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/render/BodyLeanScene.h"
#include "engine/render/FigureDrawItem.h"
#include "engine/render/FigureScene.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class Camera;
class GlMesh;
class GlShaderProgram;

// Draws the posed figures (FigureRenderer) and lamps (Lamp) a camera sees with the renderer's
// lit program, as untextured opaque primitives, and then leans the cars' bodies (BodyLean)
// for the next frame's drawing. Needs the window's context current for its whole life.
class GlFigureDrawer {
  public:
    GlFigureDrawer();
    ~GlFigureDrawer();

    // Expects `program` in use with the camera's view, light and texture unit already set.
    void Draw(const Camera& camera, const GlShaderProgram& program);
    // The primitives of this frame's figures, for passes that draw them their own way.
    void Collect(const Camera& camera, std::vector<FigureDrawItem>& out);

  private:
    const GlMesh& MeshFor(PrimitiveMesh mesh);
    void DrawItems(const GlShaderProgram& program);

    FigureScene scene_;
    BodyLeanScene leans_;
    std::vector<FigureDrawItem> items_;
    std::map<PrimitiveMesh, std::unique_ptr<GlMesh>> meshes_;
};

}  // namespace engine
