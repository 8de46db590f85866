/*
 * Checked indexing, normalising, distance, interpolation and printing for the four-component
 * vector.
 */
#include "engine/math/Vector4.h"

#include <ostream>
#include <stdexcept>
#include <string>

namespace engine {

float& Vector4::operator[](int index) {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index " + std::to_string(index) + " is not 0..3");
    }
}

// Casts const away to share the checked switch above; the reference is only read, so the object
// stays unchanged.
float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}

// A length of 1e-5 or less gives zero instead of dividing by a tiny number.
Vector4 Vector4::normalized() const {
    float length = magnitude();
    return length > 1e-5f ? *this / length : Zero();
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

// With t = 1.5, components 0 and 2 give 3, past the end.
Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return a + (b - a) * t;
}

std::ostream& operator<<(std::ostream& out, Vector4 v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
