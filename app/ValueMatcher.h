#pragma once

#include <string>

#include "engine/reflection/Value.h"

namespace app {

// Compares what a script expects with what a field holds: numbers within a tolerance (ints
// and floats alike), vectors, colours and rotations per component, references by object.
class ValueMatcher {
  public:
    static constexpr float kTolerance = 1e-4f;

    static bool Matches(const engine::Value& expected, const engine::Value& actual,
                        float tolerance = kTolerance);
    // For transcripts: strings in quotes, everything else as the engine prints it.
    static std::string Describe(const engine::Value& value);
};

}  // namespace app
