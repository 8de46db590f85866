#pragma once

namespace engine {

// Which frame a transform operation is expressed in.
enum class Space { World, Self };

}  // namespace engine
