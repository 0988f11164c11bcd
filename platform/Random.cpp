/*
 * Advances one 64-bit state per draw and scales the mixed result to an integer or float range.
 */
#include "platform/Random.h"

namespace citybus {

std::uint64_t Random::Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without drawing, so the sequence does not advance.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first: INT_MIN to INT_MAX would overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Next() % span));
}

float Random::Range(float min, float max) {
    const double unit = static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53);
    return static_cast<float>(min + (max - min) * unit);
}

} // namespace citybus
