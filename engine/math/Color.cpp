/*
 * Converts colours to and from hex text, blends them and prints them. Parsing goes from digits to
 * bytes to FromBytes, while ToHtml goes the other way through ToByte, so a round trip keeps only
 * byte precision.
 */
#include "engine/math/Color.h"

#include <cstdio>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the byte written as two hex digits at text[at]; -1 if they are not hex.
int HexByte(std::string_view text, std::size_t at) {
    int high = HexDigit(text[at]);
    int low = HexDigit(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

int ToByte(float channel) {
    // Clamping first keeps HDR values within two hex digits; 0.5 gives 127.5, which rounds to the
    // even 128.
    return Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f);
}

}  // namespace

bool Color::TryParseHtml(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255, so the short form is opaque: "#FF8000" has (7 - 1) / 2 = 3 pairs and
    // yields 255, 128, 0, 255.
    int bytes[4] = {0, 0, 0, 255};
    int count = static_cast<int>(text.size() - 1) / 2;
    for (int i = 0; i < count; ++i) {
        bytes[i] = HexByte(text, 1 + 2 * static_cast<std::size_t>(i));
        if (bytes[i] < 0) return false;
    }
    out = FromBytes(static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                    static_cast<std::uint8_t>(bytes[2]), static_cast<std::uint8_t>(bytes[3]));
    return true;
}

std::string Color::ToHtml() const {
    // One '#', eight digits and the terminating zero fill it exactly.
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b),
                  ToByte(a));
    return buffer;
}

Color Color::Lerp(Color from, Color to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(Color from, Color to, float t) {
    return from + (to - from) * t;
}

std::ostream& operator<<(std::ostream& out, Color c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
