#pragma once

namespace engine {

// What kind of light a Light component gives. Only directional lights (the sun) are drawn.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

}  // namespace engine
