#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

// Draws an articulated figure model (see FigureModelLibrary) with this object's transform as
// the figure's origin: a person's feet, a wheel's centre. Only the windowed renderer reads it:
// it poses people from their animator, their rigidbody and how they move, at draw time, so a
// headless run never poses anything.
class FigureRenderer : public Component {
  public:
    std::string model = "human";
    // A pose to hold ("idle", "sit", "drive", "ragdoll", ...); empty to follow the figure's
    // animator and movement.
    std::string pose;
    // Not drawn from further than this (m) when above 0: a driver in a distant car.
    float drawDistance = 0.0f;
};

}  // namespace engine
