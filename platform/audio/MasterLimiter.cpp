#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {
float Need(float peak) { return peak > MasterLimiter::kCeiling ? MasterLimiter::kCeiling / peak : 1.0f; }
} // namespace

MasterLimiter::MasterLimiter(int sampleRate) {
    constexpr float kReleaseSeconds = 0.25f;
    const float blocksPerSecond = static_cast<float>(sampleRate) / static_cast<float>(kBlock);
    m_release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * blocksPerSecond));
}

void MasterLimiter::Process(float* stereo, int frames) {
    constexpr float kStep = 1.0f / static_cast<float>(kBlock);
    for (int f = 0; f < frames; ++f) {
        Block& out = m_blocks[static_cast<std::size_t>(m_out)];
        Block& in = m_blocks[static_cast<std::size_t>((m_out + 2) % 3)];
        const int at = 2 * m_pos;
        const float gain = m_startGain + (m_endGain - m_startGain) * kStep * static_cast<float>(m_pos + 1);
        in[at] = stereo[2 * f];
        in[at + 1] = stereo[2 * f + 1];
        // The ramp keeps every sample under the ceiling; the clamp only catches rounding.
        stereo[2 * f] = std::clamp(out[at] * gain, -kCeiling, kCeiling);
        stereo[2 * f + 1] = std::clamp(out[at + 1] * gain, -kCeiling, kCeiling);
        if (++m_pos == kBlock) Rotate();
    }
}

void MasterLimiter::Rotate() {
    m_pos = 0;
    const auto filled = static_cast<std::size_t>((m_out + 2) % 3);
    float peak = 0.0f;
    for (float s : m_blocks[filled])
        peak = std::max(peak, std::abs(s));
    m_peaks[filled] = std::isfinite(peak) ? peak : 1e9f;
    m_out = (m_out + 1) % 3;
    const auto next = static_cast<std::size_t>((m_out + 1) % 3);
    // The end gain suits both the block going out and the one after it, and the start gain
    // already suited this block: a straight ramp between them keeps every sample under.
    m_startGain = m_endGain;
    m_endGain = std::min({Need(m_peaks[static_cast<std::size_t>(m_out)]), Need(m_peaks[next]),
                          m_startGain + (1.0f - m_startGain) * m_release});
}

} // namespace citybus
