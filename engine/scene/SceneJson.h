#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"

namespace engine {

// Reading plain values out of scene JSON. Each reader returns an empty string on success,
// otherwise what was wrong, naming the value it got.
class SceneJson {
  public:
    // A short description of a JSON value for messages ("an array", "\"abc\"", "1.5").
    static std::string Describe(const nlohmann::json& data);
    static std::string Expected(const std::string& what, const nlohmann::json& data);

    static std::string ReadBool(const nlohmann::json& data, bool& out);
    // An integer; a float is accepted only without a fraction.
    static std::string ReadInt(const nlohmann::json& data, int& out);
    static std::string ReadFloat(const nlohmann::json& data, float& out);
    static std::string ReadString(const nlohmann::json& data, std::string& out);
    // An array of exactly `count` numbers.
    static std::string ReadFloats(const nlohmann::json& data, size_t count, float* out);
    // Euler degrees [x, y, z] or {"quaternion": [x, y, z, w]}.
    static std::string ReadRotation(const nlohmann::json& data, Quaternion& out);
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static std::string ReadColor(const nlohmann::json& data, Color& out);
};

}  // namespace engine
