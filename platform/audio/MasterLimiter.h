#pragma once

#include <array>

namespace citybus {

/// A peak limiter on the stereo master: the output never passes `kCeiling`. It looks a short
/// block ahead, so the gain is already down when a peak arrives, and moves the gain in straight
/// ramps (no clicks); it recovers over about a quarter of a second.
class MasterLimiter {
public:
    static constexpr float kCeiling = 0.89f; ///< about -1 dBFS
    static constexpr int kBlock = 32;        ///< frames per gain ramp; the output is two blocks late

    explicit MasterLimiter(int sampleRate);
    /// Limits `frames` interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    /// The gain at the end of the block now going out, 0..1.
    float Gain() const { return m_endGain; }

private:
    using Block = std::array<float, 2 * kBlock>;
    void Rotate();

    float m_release;                 ///< share of the way back to 1 per block
    std::array<Block, 3> m_blocks{}; ///< going out, complete and waiting, being filled
    std::array<float, 3> m_peaks{};
    int m_out = 0;
    int m_pos = 0; ///< frame within the blocks
    float m_startGain = 1.0f;
    float m_endGain = 1.0f;
};

} // namespace citybus
