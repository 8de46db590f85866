#pragma once

#include "engine/math/Color.h"

namespace engine {

struct SceneLighting;

// The sky a sky camera draws behind the scene: its clear colour overhead, paler towards the
// horizon, where it meets the fog (when there is fog) so that far streets melt into it.
struct SkyGradient {
    Color zenith;
    Color horizon;

    static SkyGradient For(Color sky, const SceneLighting& lighting);
};

}  // namespace engine
