#pragma once

#include <string_view>

#include "engine/reflection/Value.h"

namespace engine {
class Transform;
}  // namespace engine

namespace app {

// The transform's placement, readable by scripts as if it were fields: position, rotation,
// eulerAngles, lossyScale (world) and localPosition, localRotation, localEulerAngles,
// localScale. Scene files place objects with their own keys, so these are not reflected fields.
class TransformFields {
  public:
    // False when `name` is none of them.
    static bool Read(const engine::Transform& transform, std::string_view name, engine::Value& out);
};

}  // namespace app
