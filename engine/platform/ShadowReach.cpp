/*
 * Accepts a box as a shadow caster only when both tests pass, volume first.
 */
#include "engine/platform/ShadowReach.h"

#include "engine/platform/SunShadow.h"

namespace engine {

bool ShadowReach::Casts(const Bounds& bounds) const {
    return box.Overlaps(bounds) && SunShadow::Reaches(focus, radius, bounds.center, bounds.extents);
}

}  // namespace engine
