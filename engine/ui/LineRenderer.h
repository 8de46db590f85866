#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// A line through points, its colour and width blended from start to end. Headless runs keep
// the data only; a renderer draws it.
class LineRenderer final : public Component {
  public:
    std::vector<Vector3> positions;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with zero points or drops the last ones.
    void SetPositionCount(int count);
    // Throw std::out_of_range for an index outside [0, positionCount).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
};

}  // namespace engine
