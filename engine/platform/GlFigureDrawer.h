#pragma once

#include <vector>

#include "engine/render/BodyLeanScene.h"
#include "engine/render/FigureDrawItem.h"
#include "engine/render/FigureScene.h"

namespace engine {

class Camera;
class World;

// The posed figures (FigureRenderer) and lamps (Lamp) a camera sees, as primitives for the
// renderer's frame, and the cars' drawn bodies leaned (BodyLean) for the next frame's drawing.
// Kept by the windowed renderer alone, so that nothing of it runs headless.
class GlFigureDrawer {
  public:
    GlFigureDrawer();
    ~GlFigureDrawer();

    // The primitives of this frame's figures in sight of `camera`.
    void Collect(const Camera& camera, std::vector<FigureDrawItem>& out);
    // A frame late for the body parts already gathered, which does not show.
    void Lean(World& world);

  private:
    FigureScene scene_;
    BodyLeanScene leans_;
};

}  // namespace engine
