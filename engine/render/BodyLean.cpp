#include "engine/render/BodyLean.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"

namespace engine {

HT_REFLECT(BodyLean, Component) {
    type.Field("pivot", &BodyLean::pivot);
    type.Field("rollPerAcceleration", &BodyLean::rollPerAcceleration);
    type.Field("pitchPerAcceleration", &BodyLean::pitchPerAcceleration);
    type.Field("maxDegrees", &BodyLean::maxDegrees);
}

// A positive z turn lifts the right side (leaning left, out of a right turn); a positive x
// turn dips the nose.
Quaternion BodyLean::LeanFor(float sideways, float along) const {
    const float roll = std::clamp(sideways * rollPerAcceleration, -maxDegrees, maxDegrees);
    const float pitch = std::clamp(-along * pitchPerAcceleration, -maxDegrees, maxDegrees);
    return Quaternion::Euler(pitch, 0.0f, roll);
}

}  // namespace engine
