#pragma once

#include <string>

namespace engine {

// Which parts of the lit fragment shader (GlSceneShaders::kLitFragment) one program holds.
// Each batch is drawn with the variant of its own texture, lighting and the pass's shadows and
// fog, instead of one program branching on uniforms: a software rasteriser runs every branch.
struct LitShaderVariant {
    bool textured = false;
    bool unlit = false;
    bool shadows = false;
    bool oneShadowTap = false;
    int fogMode = 0;  // FogMode: 0 none, 1 linear, 2 exponential, 3 exponential squared

    // A small number naming the variant, for a cache of programs.
    int Key() const;
    // The fragment shader's source for this variant.
    std::string FragmentSource() const;
};

}  // namespace engine
