#include "engine/core/Random.h"

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t value, int bits) {
    return (value << bits) | (value >> (64 - bits));
}

constexpr float kTwoPow24 = 16777216.0f;

}  // namespace

Random::Random(std::uint64_t seed) : state_{} {
    Seed(seed);
}

Random& Random::Global() {
    static Random global(kDefaultSeed);
    return global;
}

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
    for (std::uint64_t& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::NextUInt64() {
    std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

float Random::NextFloat01() {
    return static_cast<float>(NextUInt64() >> 40) / kTwoPow24;
}

std::uint64_t Random::NextBelow(std::uint64_t bound) {
    // Reject the top sliver that would make low results more likely than high ones.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw;
    do {
        draw = NextUInt64();
    } while (draw >= limit);
    return draw % bound;
}

float Random::Value() {
    return static_cast<float>(NextUInt64() >> 40) / (kTwoPow24 - 1.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextBelow(span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    float value = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding can step a hair past either end; callers rely on the bounds.
    return Mathf::Clamp(value, Mathf::Min(minInclusive, maxInclusive),
                        Mathf::Max(minInclusive, maxInclusive));
}

bool Random::Chance(float probability) {
    return NextFloat01() < probability;
}

Vector2 Random::InsideUnitCircle() {
    // Rejection from the square: uniform, and needs no sin/cos whose results vary by libm.
    while (true) {
        Vector2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.sqrMagnitude() <= 1.0f) return point;
    }
}

Vector3 Random::InsideUnitSphere() {
    while (true) {
        Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (point.sqrMagnitude() <= 1.0f) return point;
    }
}

Vector3 Random::OnUnitSphere() {
    while (true) {
        Vector3 point = InsideUnitSphere();
        float lengthSquared = point.sqrMagnitude();
        // Points near the centre have too little precision in their direction.
        if (lengthSquared > 1e-4f) return point / Mathf::Sqrt(lengthSquared);
    }
}

Quaternion Random::RotationUniform() {
    // A uniform point on the 4D unit sphere is a uniform rotation.
    while (true) {
        Quaternion q{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f),
                     Range(-1.0f, 1.0f)};
        float lengthSquared = Quaternion::Dot(q, q);
        if (lengthSquared > 1e-4f && lengthSquared <= 1.0f) return q.normalized();
    }
}

}  // namespace engine
