#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

// The index of each alternative is also its type code in the store file: keep the order.
using PreferenceValue = std::variant<int32_t, float, std::string>;

// Floats compare by bits, so that -0.0 replacing 0.0 (or one NaN another) still counts as a change.
inline bool IdenticalPreferenceValues(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace engine
