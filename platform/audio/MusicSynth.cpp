#include "platform/audio/MusicSynth.h"

#include "platform/Assert.h"

#include <algorithm>
#include <cmath>

namespace citybus {

MusicSynth::MusicSynth(const MusicScore& score, int sampleRate)
    : m_rate(sampleRate), m_wet(score.Wet()),
      m_loop(static_cast<std::size_t>(std::lround(score.Seconds() * static_cast<float>(sampleRate)))),
      m_start(NewState()) {
    const float rate = static_cast<float>(sampleRate);
    for (const MusicNote& note : score.Notes())
        m_notes.emplace_back(note, score.BeatSeconds(), rate);
    std::stable_sort(m_notes.begin(), m_notes.end(), [](const MusicInstrument& a, const MusicInstrument& b) {
        return a.First() < b.First();
    });
    // One pass from silence, then the first seconds again with the end ringing into them: the
    // loop as it repeats. Only the peak is kept, and the state at the loop's start.
    const auto tail = std::min(m_loop, static_cast<std::size_t>(3.0f * rate));
    MusicSynthState pass = NewState();
    std::vector<float> block(4096);
    float top = 0.0f;
    const auto run = [&](std::size_t from, std::size_t to, std::size_t heardFrom) {
        for (std::size_t at = from; at < to;) {
            const std::size_t n = std::min(block.size(), to - at);
            Make(pass, block.data(), n);
            for (std::size_t i = 0; i < n; ++i)
                if (at + i >= heardFrom) top = std::max(top, std::abs(block[i]));
            at += n;
        }
    };
    run(0, m_loop, tail); // the first seconds are heard only with the tail in them
    m_start.reverb.CopyFrom(pass.reverb);
    m_start.notes = pass.notes;
    m_start.noteCount = pass.noteCount;
    run(0, tail, 0);
    // The pass has met every note the piece has, in every overlap a play can bring.
    CITYBUS_ASSERT(pass.dropped == 0, "a score with more notes at once than a live piece can hold");
    if (top > 0.0f) m_gain = score.Peak() / top;
}

void MusicSynth::Restart(MusicSynthState& state) const {
    state.reverb.CopyFrom(m_start.reverb);
    std::copy_n(m_start.notes.begin(), m_start.noteCount, state.notes.begin());
    state.noteCount = m_start.noteCount;
    state.nextNote = 0;
    state.loopAt = 0;
    state.made = 0;
    state.read = 0.0;
}

void MusicSynth::MakeChunk(MusicSynthState& state) const {
    float* out = state.kept.data() + (static_cast<std::size_t>(state.made) & (MusicSynthState::kKept - 1));
    Make(state, out, MusicSynthState::kChunk);
    for (std::size_t i = 0; i < MusicSynthState::kChunk; ++i)
        out[i] = std::clamp(out[i] * m_gain, -1.0f, 1.0f);
    state.made += static_cast<std::int64_t>(MusicSynthState::kChunk);
}

void MusicSynth::Make(MusicSynthState& state, float* out, std::size_t count) const {
    std::fill(out, out + count, 0.0f);
    for (std::size_t done = 0; done < count;) {
        // Runs end at the loop's end, where the score starts again under the notes still ringing.
        const std::size_t n = std::min(count - done, m_loop - state.loopAt);
        float* run = out + done;
        while (state.nextNote < m_notes.size() && m_notes[state.nextNote].First() < state.loopAt + n) {
            const MusicInstrument& note = m_notes[state.nextNote];
            if (state.noteCount < MusicSynthState::kMaxNotes) {
                MusicSynthState::Sounding& s = state.notes[state.noteCount++];
                s.note = static_cast<std::uint32_t>(state.nextNote);
                s.offset = static_cast<std::uint32_t>(note.First() - state.loopAt);
                s.play = note.Begin();
            } else {
                ++state.dropped;
            }
            ++state.nextNote;
        }
        std::size_t kept = 0;
        for (std::size_t i = 0; i < state.noteCount; ++i) {
            MusicSynthState::Sounding s = state.notes[i];
            const MusicInstrument& note = m_notes[s.note];
            note.Play(s.play, run + s.offset, n - s.offset);
            s.offset = 0;
            if (s.play.done < note.Length()) state.notes[kept++] = s;
        }
        state.noteCount = kept;
        state.loopAt += n;
        if (state.loopAt == m_loop) {
            state.loopAt = 0;
            state.nextNote = 0;
        }
        done += n;
    }
    state.reverb.Process(out, count);
}

} // namespace citybus
