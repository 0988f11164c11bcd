#pragma once

#include "platform/audio/MusicInstrument.h"
#include "platform/audio/MusicReverb.h"
#include "platform/audio/MusicScore.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace citybus {

/// The running state of one live piece, owned by the mixer (a few, made with it).
struct MusicSynthState {
    static constexpr std::size_t kMaxNotes = 48; ///< notes sounding at once (the pieces reach 19)
    static constexpr std::size_t kChunk = 64;    ///< samples made at a time
    static constexpr std::size_t kKept = 2048;   ///< samples kept to read back, a power of two
    static_assert(kKept % kChunk == 0 && (kKept & (kKept - 1)) == 0);

    struct Sounding {
        std::uint32_t note = 0;   ///< index in the synth's notes
        std::uint32_t offset = 0; ///< samples into the next run it starts at (a note just begun)
        MusicInstrument::State play;
    };

    MusicSynthState(float rate, float wet) : reverb(rate, wet) {}

    MusicReverb reverb;
    std::array<Sounding, kMaxNotes> notes{};
    std::size_t noteCount = 0;
    std::size_t nextNote = 0;        ///< the next note to begin
    std::size_t dropped = 0;         ///< notes that found every place taken
    std::size_t loopAt = 0;          ///< sample of the loop made next
    std::int64_t made = 0;           ///< samples made since the restart
    double read = 0.0;               ///< the reader's place, samples since the restart
    std::array<float, kKept> kept{}; ///< the last samples made, at `index & (kKept - 1)`
};

/// A piece of music made live from its score, a few samples ahead of the reader, at its own rate.
/// It loops as the whole piece did: on each pass the last notes' tails and the room ring on into
/// the start, and even the first play starts with them. The level is the whole loop's, found
/// once when the synth is built (one pass over the piece that keeps only the peak).
/// Built once; `Restart`, `MakeThrough` and `At` neither allocate nor lock.
class MusicSynth {
public:
    MusicSynth(const MusicScore& score, int sampleRate);

    int SampleRate() const { return m_rate; }
    std::size_t LoopLength() const { return m_loop; } ///< samples
    float Gain() const { return m_gain; }             ///< scales the loop to the score's peak
    /// A state for a voice of this synth (or of another at the same rate). Allocates.
    MusicSynthState NewState() const { return MusicSynthState(static_cast<float>(m_rate), m_wet); }

    /// Back to the start of the piece, the end's tails ringing in.
    void Restart(MusicSynthState& state) const;
    /// Makes the piece through sample `index` (since the restart) so `At` can read it.
    void MakeThrough(MusicSynthState& state, std::int64_t index) const {
        while (state.made <= index)
            MakeChunk(state);
    }
    /// One made sample, -1..1; `index` no older than `kKept` samples behind the newest.
    static float At(const MusicSynthState& state, std::int64_t index) {
        return state.kept[static_cast<std::size_t>(index) & (MusicSynthState::kKept - 1)];
    }

private:
    void MakeChunk(MusicSynthState& state) const;
    /// The next `count` samples before the level, into `out`.
    void Make(MusicSynthState& state, float* out, std::size_t count) const;

    int m_rate;
    float m_wet;
    std::size_t m_loop;
    float m_gain = 1.0f;
    std::vector<MusicInstrument> m_notes; ///< by start
    MusicSynthState m_start;              ///< at the loop's start, the end ringing in
};

} // namespace citybus
