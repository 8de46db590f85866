/*
 * Turns a variant's switches into a cache key and into #define lines before the shared shader
 * body, normalised alike so that equal keys mean equal source.
 */
#include "engine/platform/LitShaderVariant.h"

#include <algorithm>

#include "engine/platform/GlSceneShaders.h"

namespace engine {

namespace {

int FogModeIn(int fogMode) {
    return std::clamp(fogMode, 0, 3);
}

}  // namespace

// Fog sits above the four flags: textured, shadowed, fog mode 2 gives 1 + 4 + 32 = 37.
int LitShaderVariant::Key() const {
    return (textured ? 1 : 0) | (unlit ? 2 : 0) | (shadows && !unlit ? 4 : 0) |
           (oneShadowTap ? 8 : 0) | FogModeIn(fogMode) << 4;
}

std::string LitShaderVariant::FragmentSource() const {
    auto define = [](const char* name, int value) {
        return std::string("#define ") + name + " " + std::to_string(value) + "\n";
    };
    return "#version 330 core\n" + define("TEXTURED", textured) + define("UNLIT", unlit) +
           define("SHADOWS", shadows && !unlit) + define("ONE_SHADOW_TAP", oneShadowTap) +
           define("FOG_MODE", FogModeIn(fogMode)) + GlSceneShaders::kLitFragment;
}

}  // namespace engine
