#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/FigureCues.h"
#include "engine/render/FigureDrawItem.h"
#include "engine/render/FigureMotion.h"

namespace engine {

class Camera;
class FigureRenderer;
class ViewFrustum;
class World;

// The posed figures a camera sees, as primitives to draw. Each figure's motion moves on once
// per frame however many cameras draw it. Kept by the windowed renderer, which alone asks.
class FigureScene {
  public:
    // Figures, then the lamps (see Lamp) in sight.
    void Collect(const Camera& camera, std::vector<FigureDrawItem>& out);

    // What the figure's animator, rigidbody and movement over `seconds` say.
    static FigureCues CuesFor(const FigureRenderer& figure, float seconds, Vector3 lastPosition);

  private:
    struct Tracked {
        FigureMotion motion;
        Vector3 lastPosition;
        float speed = 0.0f;  // m/s over the ground, smoothed
        int64_t frame = -1;
    };
    void StepFigure(const FigureRenderer& figure, Tracked& tracked, int64_t frame, float seconds);
    void Forget(const World& world);
    static void CollectLamps(const Camera& camera, const ViewFrustum& view,
                             std::vector<FigureDrawItem>& out);

    std::unordered_map<const FigureRenderer*, Tracked> tracked_;
    int64_t lastSweep_ = 0;
};

}  // namespace engine
