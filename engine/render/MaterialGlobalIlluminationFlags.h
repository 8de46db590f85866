#pragma once

namespace engine {

// How a material's emission takes part in global illumination.
enum class MaterialGlobalIlluminationFlags {
    None = 0,
    RealtimeEmissive = 1,
    BakedEmissive = 2,
    AnyEmissive = 3,
    EmissiveIsBlack = 4,
};

}  // namespace engine
