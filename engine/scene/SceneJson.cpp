/*
 * Converts single JSON values into engine types and returns failures as text. The plain readers
 * test the JSON type before extracting and write the output only once the value has passed.
 * ReadFloats applies ReadFloat to each element, and ReadRotation and the array form of ReadColor
 * build on ReadFloats through local buffers, so a bad element leaves their caller's value alone.
 * Type mismatches are worded by Expected, which has Describe name the value that was found.
 */
#include "engine/scene/SceneJson.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Counts bytes, not characters: a 41-byte string is shown as its first 40 bytes, with the dots
// after the closing quote.
constexpr size_t kMaxQuotedLength = 40;

// Cutting may split a UTF-8 sequence: the broken tail is replaced rather than thrown about.
std::string Quoted(const std::string& text) {
    bool cut = text.size() > kMaxQuotedLength;
    json shown = cut ? text.substr(0, kMaxQuotedLength) : text;
    // Dumping as JSON adds the quotes and escapes line breaks, so a quoted string cannot split a
    // one-line error.
    return shown.dump(-1, ' ', false, json::error_handler_t::replace) + (cut ? "..." : "");
}

// NaN fails both comparisons, so a true result means the cast to int is defined.
bool InIntRange(double d) {
    return d >= INT_MIN && d <= INT_MAX;
}

}  // namespace

std::string SceneJson::Describe(const json& data) {
    // Containers are never dumped: they may be huge or deeply nested.
    switch (data.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return Quoted(data.get_ref<const std::string&>());
        case json::value_t::boolean:
            return data.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return data.dump();
        case json::value_t::binary:
            return "binary data";
        case json::value_t::discarded:
            return "nothing";
    }
    return "?";
}

std::string SceneJson::Expected(const std::string& what, const json& data) {
    return "expected " + what + ", got " + Describe(data);
}

std::string SceneJson::ReadBool(const json& data, bool& out) {
    if (!data.is_boolean()) return Expected("true or false", data);
    out = data.get<bool>();
    return {};
}

std::string SceneJson::ReadInt(const json& data, int& out) {
    // Unsigned must be tested first, because is_number_integer() is also true for unsigned values.
    // Read as int64_t, 18446744073709551615 would become -1 and pass the range test below.
    if (data.is_number_unsigned()) {
        auto u = data.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT_MAX)) return data.dump() + " is out of range for an int";
        out = static_cast<int>(u);
        return {};
    }
    if (data.is_number_integer()) {
        auto i = data.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return data.dump() + " is out of range for an int";
        out = static_cast<int>(i);
        return {};
    }
    if (data.is_number_float()) {
        double d = data.get<double>();
        // 3.0 passes and 2.5 does not. An infinity equals its own floor, so it is left to the
        // range test.
        if (std::floor(d) != d) return Expected("an int", data);
        // Has to come before the cast: converting a double such as 1e10 to a 32-bit int is
        // undefined.
        if (!InIntRange(d)) return data.dump() + " is out of range for an int";
        out = static_cast<int>(d);
        return {};
    }
    return Expected("an int", data);
}

std::string SceneJson::ReadFloat(const json& data, float& out) {
    if (!data.is_number()) return Expected("a number", data);
    double d = data.get<double>();
    // Compared as a double, before narrowing: 1e39 is a valid double but lies above FLT_MAX, about
    // 3.4e38. Lost precision is not an error, so 16777217 is stored as 16777216.
    if (std::fabs(d) > FLT_MAX) return data.dump() + " is out of range for a float";
    out = static_cast<float>(d);
    return {};
}

std::string SceneJson::ReadString(const json& data, std::string& out) {
    if (!data.is_string()) return Expected("a string", data);
    out = data.get<std::string>();
    return {};
}

// The caller's buffer must hold `count` floats. When an element fails, those before it have
// already been written.
std::string SceneJson::ReadFloats(const json& data, size_t count, float* out) {
    std::string what = "an array of " + std::to_string(count) + " numbers";
    if (!data.is_array() || data.size() != count) return Expected(what, data);
    for (size_t i = 0; i < count; ++i) {
        // Tested here as well as in ReadFloat so that the message can give the index; a range
        // error from ReadFloat quotes only the value.
        if (!data[i].is_number())
            return "expected a number at [" + std::to_string(i) + "], got " + Describe(data[i]);
        std::string error = ReadFloat(data[i], out[i]);
        if (!error.empty()) return error;
    }
    return {};
}

std::string SceneJson::ReadRotation(const json& data, Quaternion& out) {
    const char* what = "Euler degrees [x, y, z] or {\"quaternion\": [x, y, z, w]}";
    if (data.is_array()) {
        float e[3];
        std::string error = ReadFloats(data, 3, e);
        if (!error.empty()) return error;
        out = Quaternion::Euler(e[0], e[1], e[2]);
        return {};
    }
    // Requiring exactly one key turns a stray second key into an error. The contains() test also
    // matters for the lookup below, since operator[] on a const object needs the key to exist.
    if (!data.is_object() || data.size() != 1 || !data.contains("quaternion"))
        return Expected(what, data);
    float q[4];
    std::string error = ReadFloats(data["quaternion"], 4, q);
    if (!error.empty()) return error;
    // Summed in double because a component of 1e30 squares to 1e60, which a float cannot hold.
    double lengthSquared = 0.0;
    for (float c : q) lengthSquared += static_cast<double>(c) * c;
    // The limit is on the squared length, so it refuses lengths below 1e-6, which leave no usable
    // direction to normalize.
    if (lengthSquared < 1e-12) return "a zero quaternion is not a rotation";
    out = Quaternion(q[0], q[1], q[2], q[3]).normalized();
    return {};
}

std::string SceneJson::ReadColor(const json& data, Color& out) {
    const char* what = "[r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (data.is_string()) {
        if (!Color::TryParseHtml(data.get_ref<const std::string&>(), out))
            return Expected(what, data);
        return {};
    }
    if (!data.is_array() || (data.size() != 3 && data.size() != 4)) return Expected(what, data);
    // The size test above keeps ReadFloats within these four slots. With three numbers the last
    // slot keeps its 1, so [1, 0, 0] gets alpha 1.
    float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::string error = ReadFloats(data, data.size(), c);
    if (!error.empty()) return error;
    // Channels are refused, not clamped: 0 and 1 pass, 1.5 is an error.
    for (size_t i = 0; i < data.size(); ++i)
        if (c[i] < 0.0f || c[i] > 1.0f)
            return "color channel " + data[i].dump() + " is outside 0..1";
    out = Color(c[0], c[1], c[2], c[3]);
    return {};
}

}  // namespace engine
