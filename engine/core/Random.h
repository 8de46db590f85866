#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Seeded random source that gives the same sequence for a seed on every compiler and standard
// library: xoshiro256** seeded through splitmix64, with our own mapping to ranges (the standard
// distributions differ between library versions). Not thread-safe; give each thread its own.
class Random {
  public:
    static constexpr std::uint64_t kDefaultSeed = 12345;

    explicit Random(std::uint64_t seed);

    // Shared source for code with no source of its own; seeded with kDefaultSeed until someone
    // calls Global().Seed().
    static Random& Global();

    void Seed(std::uint64_t seed);
    std::uint64_t NextUInt64();

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // True with the given probability: never for <= 0, always for >= 1.
    bool Chance(float probability);

    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // Uniformly distributed over all orientations.
    Quaternion RotationUniform();

  private:
    // Uniform in [0, 1) with 24 bits, the full precision of a float there.
    float NextFloat01();
    // Uniform integer in [0, bound), bound > 0, without modulo bias.
    std::uint64_t NextBelow(std::uint64_t bound);

    std::uint64_t state_[4];
};

}  // namespace engine
