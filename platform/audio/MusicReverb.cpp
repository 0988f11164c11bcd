/*
 * Each input sample feeds four parallel delay lines whose damped outputs return to their own
 * inputs, and the sum of those outputs runs through two more lines in series before a share is
 * added to the dry signal.
 */
#include "platform/audio/MusicReverb.h"

#include <algorithm>

namespace citybus {

namespace {

// Lengths are written for 48000 Hz and scaled so the delay lasts about as long at another rate:
// 1687 becomes 843 at 24000. The rate must leave each line at least one sample, since Process
// reads without checking.
std::vector<float> MakeLine(int length, float rate) {
    return std::vector<float>(static_cast<std::size_t>(static_cast<float>(length) * (rate / 48000.0f)), 0.0f);
}

} // namespace

MusicReverb::MusicReverb(float rate, float wet) : m_wet(wet) {
    const int combs[4] = {1687, 1601, 2053, 2251};
    for (std::size_t i = 0; i < m_combs.size(); ++i)
        m_combs[i].samples = MakeLine(combs[i], rate);
    m_passes[0].samples = MakeLine(347, rate);
    m_passes[1].samples = MakeLine(113, rate);
}

void MusicReverb::Process(float* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        for (Line& comb : m_combs) {
            const float delayed = comb.samples[comb.at];
            // The delayed sample is smoothed before it goes back in, so high frequencies fade
            // sooner; feedback of 0.82, below 1, makes the ringing die away.
            comb.damp += (delayed - comb.damp) * 0.45f;
            comb.samples[comb.at] = samples[i] + comb.damp * 0.82f;
            sum += delayed;
            if (++comb.at == comb.samples.size()) comb.at = 0;
        }
        for (Line& pass : m_passes) {
            const float delayed = pass.samples[pass.at];
            pass.samples[pass.at] = sum + delayed * 0.5f;
            sum = delayed - 0.5f * pass.samples[pass.at];
            if (++pass.at == pass.samples.size()) pass.at = 0;
        }
        samples[i] += m_wet * 0.25f * sum;
    }
}

void MusicReverb::CopyFrom(const MusicReverb& other) {
    const auto copy = [](Line& to, const Line& from) {
        const std::size_t n = std::min(from.samples.size(), to.samples.size()); // equal at one rate
        std::copy_n(from.samples.begin(), n, to.samples.begin());
        to.at = from.at;
        to.damp = from.damp;
    };
    for (std::size_t i = 0; i < m_combs.size(); ++i)
        copy(m_combs[i], other.m_combs[i]);
    for (std::size_t i = 0; i < m_passes.size(); ++i)
        copy(m_passes[i], other.m_passes[i]);
    m_wet = other.m_wet;
}

} // namespace citybus
