#pragma once

namespace engine {

// What a camera paints before drawing: the sky, a solid colour, only depth, or nothing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

}  // namespace engine
