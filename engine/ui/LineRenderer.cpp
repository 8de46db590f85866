/*
 * Stores a line's points and gives access to them by index. SetPositionCount makes room, and
 * SetPosition and GetPosition then check the index before touching the vector.
 */
#include "engine/ui/LineRenderer.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflection/Reflect.h"

namespace engine {

namespace {
// Throws unless the index is in [0, positionCount): with 3 points, 2 passes and 3 throws.
void CheckIndex(const LineRenderer& line, int index) {
    if (index < 0 || index >= line.positionCount())
        throw std::out_of_range("LineRenderer of " + line.gameObject().Path() + ": point " +
                                std::to_string(index) + " of " +
                                std::to_string(line.positionCount()));
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0, since the cast would turn it into a huge size. Growing keeps the
    // existing points and adds zero ones; shrinking drops points from the end.
    positions.resize(static_cast<size_t>(count < 0 ? 0 : count), Vector3::Zero());
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    CheckIndex(*this, index);
    positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    CheckIndex(*this, index);
    return positions[static_cast<size_t>(index)];
}

HT_REFLECT(LineRenderer, Component) {
    type.Field("positions", &LineRenderer::positions);
    type.Field("startColor", &LineRenderer::startColor);
    type.Field("endColor", &LineRenderer::endColor);
    type.Field("startWidth", &LineRenderer::startWidth);
    type.Field("endWidth", &LineRenderer::endWidth);
    type.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    type.Field("loop", &LineRenderer::loop);
    type.Method("SetPositionCount", &LineRenderer::SetPositionCount);
}

}  // namespace engine
