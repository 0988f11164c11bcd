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
    };

    MusicInstrument(const MusicNote& note, float beatSeconds, float rate);

    std::size_t First() const { return m_first; }   ///< sample of the piece the note starts on
    std::size_t Length() const { return m_length; } ///< samples it sounds, tail included
    State Begin() const;
    /// Adds the note's next `count` samples into `out` (fewer when it ends first).
    void Play(State& state, float* out, std::size_t count) const;

private:
    MusicNote m_note;
    float m_rate;
    float m_held; ///< s before the release
    float m_tail; ///< s of the release
    float m_hz;
    float m_toneCoef; ///< one-pole low-pass coefficient
    std::size_t m_first;
    std::size_t m_length;
};

} // namespace citybus
