#pragma once

#include <cstdint>

namespace citybus {

/// The seeded random source (SplitMix64): the same seed gives the same draws on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : m_state(seed) {}

    void Seed(std::uint64_t seed) { m_state = seed; }
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// A float in [min, max].
    float Range(float min, float max);

private:
    std::uint64_t Next();
    std::uint64_t m_state;
};

} // namespace citybus
