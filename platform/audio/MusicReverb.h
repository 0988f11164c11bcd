#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace citybus {

/// A small room for the music: four combs and two all-passes (Schroeder), mixed in quietly. Its
/// lines are made once; running it and copying one into another never allocate.
class MusicReverb {
public:
    MusicReverb(float rate, float wet);

    /// Adds the room to `count` samples in place, each sample's dry value read before its wet
    /// share is added.
    void Process(float* samples, std::size_t count);
    /// Takes another room's state (made at the same rate).
    void CopyFrom(const MusicReverb& other);

private:
    struct Line {
        std::vector<float> samples;
        std::size_t at = 0;
        float damp = 0.0f;
    };
    std::array<Line, 4> m_combs;
    std::array<Line, 2> m_passes;
    float m_wet;
};

} // namespace citybus
