#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class BodyLean;
class Transform;
class World;

// Works the BodyLean parts of a world once a frame: measures how each car turns and changes
// speed from where it has got to, smooths that, and sets each part's local pose to its
// modelled one turned about its pivot. Kept by the windowed renderer, which alone calls it.
class BodyLeanScene {
  public:
    static constexpr float kSmoothingSeconds = 0.2f;
    // Less change than this (m/s²) is not worth turning the parts for: a car cruising or
    // parked costs nothing.
    static constexpr float kChangeToShow = 0.05f;

    void Apply(World& world);

  private:
    struct Car {
        Vector3 lastPosition;
        Vector3 lastForward;
        float lastSpeed = 0.0f;
        float sideways = 0.0f;  // smoothed, m/s²
        float along = 0.0f;
        float shownSideways = 0.0f;  // what the parts were last turned for
        float shownAlong = 0.0f;
        bool moved = true;  // the lean changed enough this frame to turn the parts again
        int64_t frame = -1;
    };
    struct Part {
        Vector3 position;  // as modelled
        Quaternion rotation;
        const Transform* car = nullptr;  // the nearest rigidbody's
    };
    void Measure(const Transform& car, Car& state, int64_t frame, float seconds) const;
    void Forget(const World& world);

    std::unordered_map<const Transform*, Car> cars_;
    std::unordered_map<const BodyLean*, Part> parts_;
    int64_t lastFrame_ = -1;
};

}  // namespace engine
