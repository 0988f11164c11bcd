#pragma once

#include "platform/audio/MusicScore.h"

#include <cstddef>
#include <cstdint>

namespace citybus {

/// One note of a score made ready to play at one sample rate, by its own instrument. The same
/// samples come out whether the note is played in one go or a few at a time.
class MusicInstrument {
public:
    /// Where a note is in its play; small and copyable, so a live voice can hold many.
    struct State {
        std::uint32_t done = 0; ///< samples played
        float phases[3] = {0.0f, 0.31f, 0.67f};
        float tone = 0.0f; ///< the low-pass's output
        std::uint32_t noise = 1u;
        float decay[2] = {1.0f, 1.0f}; ///< the instrument's two decays, each exp(-rate * t)
        float release = -1.0f;         ///< the release's decay once past the held length; -1 before
    };

    MusicInstrument(const MusicNote& note, float beatSeconds, float rate);

    std::size_t First() const { return m_first; }   ///< sample of the piece the note starts on
    std::size_t Length() const { return m_length; } ///< samples it sounds, tail included
    State Begin() const;
    /// Adds the note's next `count` samples into `out` (fewer when it ends first).
    void Play(State& state, float* out, std::size_t count) const;

private:
    template <MusicVoice kVoice> void PlayAs(State& state, float* out, std::size_t count) const;

    MusicNote m_note;
    float m_rate;
    float m_held; ///< s before the release
    float m_tail; ///< s of the release
    float m_hz;
    float m_toneCoef; ///< one-pole low-pass coefficient
    // Decays are stepped by a factor a sample rather than worked out from the time: the
    // exponentials were most of a live piece's cost.
    float m_decayStep[2];
    float m_releaseRate; ///< per s
    float m_releaseStep;
    std::size_t m_first;
    std::size_t m_length;
};

} // namespace citybus
