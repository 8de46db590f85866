/*
 * Looks up one transform property by name and hands it back as a value. The comparison is exact
 * and case-sensitive. A match writes `out` and returns true, while an unknown name returns false
 * and leaves `out` untouched, so test the result before using it.
 */
#include "app/TransformFields.h"

#include "engine/core/Transform.h"

namespace app {

bool TransformFields::Read(const engine::Transform& t, std::string_view name, engine::Value& out) {
    if (name == "position")
        out = engine::Value(t.position());
    else if (name == "localPosition")
        out = engine::Value(t.localPosition());
    else if (name == "rotation")
        out = engine::Value(t.rotation());
    else if (name == "localRotation")
        out = engine::Value(t.localRotation());
    else if (name == "eulerAngles")
        out = engine::Value(t.eulerAngles());
    else if (name == "localEulerAngles")
        out = engine::Value(t.localEulerAngles());
    else if (name == "localScale")
        out = engine::Value(t.localScale());
    else if (name == "lossyScale")
        out = engine::Value(t.lossyScale());
    else
        return false;
    return true;
}

}  // namespace app
