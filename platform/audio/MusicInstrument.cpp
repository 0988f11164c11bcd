#include "platform/audio/MusicInstrument.h"

#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <cmath>

namespace citybus {

using namespace synth;

MusicInstrument::MusicInstrument(const MusicNote& note, float beatSeconds, float rate)
    : m_note(note), m_rate(rate), m_held(note.beats * beatSeconds),
      m_tail(note.voice == MusicVoice::Pad    ? 1.2f
             : note.voice == MusicVoice::Bell ? 2.0f
                                              : 0.6f),
      m_hz(Note(note.midi)),
      m_toneCoef(1.0f - std::exp(-kTwoPi * (note.voice == MusicVoice::Pad ? 1400.0f : 3000.0f) / rate)),
      m_first(static_cast<std::size_t>(note.beat * beatSeconds * rate)),
      m_length(static_cast<std::size_t>((m_held + m_tail) * rate)) {}

MusicInstrument::State MusicInstrument::Begin() const {
    State state;
    // Seeded per note: the same hat sounds the same on every play.
    state.noise = static_cast<std::uint32_t>(m_note.beat * 977.0f + m_note.midi * 31.0f) | 1u;
    return state;
}

void MusicInstrument::Play(State& state, float* out, std::size_t count) const {
    const std::size_t end = std::min<std::size_t>(m_length, state.done + count);
    const float hz = m_hz;
    const float held = m_held;
    const float tail = m_tail;
    const float level = m_note.level;
    const float rate = m_rate;
    const float toneCoef = m_toneCoef;
    const MusicVoice voice = m_note.voice;
    // Locals, not the state's fields: `out` could alias those, which would keep every one in memory.
    float phases[3] = {state.phases[0], state.phases[1], state.phases[2]};
    float tone = state.tone;
    Noise noise(state.noise);
    constexpr float kDetune[3] = {0.997f, 1.0f, 1.004f};
    for (std::size_t k = state.done; k < end; ++k) {
        const float t = static_cast<float>(k) / rate;
        // Held notes release over `tail` after their length.
        const float release = t < held ? 1.0f : std::exp(-(t - held) * 6.0f / tail);
        float s = 0.0f;
        switch (voice) {
        case MusicVoice::Pad: {
            // Three slightly detuned soft saws through a low-pass, slow swell.
            float saw = 0.0f;
            for (std::size_t d = 0; d < 3; ++d) {
                phases[d] += hz * kDetune[d] / rate;
                if (phases[d] >= 1.0f) phases[d] -= 1.0f;
                saw += 2.0f * phases[d] - 1.0f;
            }
            tone += (saw - tone) * toneCoef;
            s = tone * std::min(t / 0.6f, 1.0f) * release * 0.22f;
            break;
        }
        case MusicVoice::Bass: {
            const float env = std::exp(-t * 1.5f) * 0.7f + 0.3f;
            s = (Sine(hz, t) + 0.35f * Sine(2.0f * hz, t) * std::exp(-t * 6.0f)) * env *
                std::min(t / 0.005f, 1.0f) * release * 0.6f;
            break;
        }
        case MusicVoice::Keys: {
            // A soft electric piano: a sine carrier with a decaying modulator an octave up.
            const float index = 1.8f * std::exp(-t * 3.5f);
            const float mod = index * Sine(hz, t);
            const float vibrato = 1.0f + 0.003f * std::sin(kTwoPi * 5.0f * t) * std::min(t, 1.0f);
            s = std::sin(kTwoPi * hz * vibrato * t + mod) * std::exp(-t * 1.1f) * std::min(t / 0.004f, 1.0f) *
                release * 0.45f;
            break;
        }
        case MusicVoice::Pluck:
            s = (Sine(hz, t) + 0.3f * Sine(2.0f * hz, t) + 0.1f * Sine(3.0f * hz, t)) * std::exp(-t * 7.0f) *
                std::min(t / 0.003f, 1.0f) * release * 0.22f;
            break;
        case MusicVoice::Bell:
            s = (Sine(hz, t) + 0.3f * Sine(2.76f * hz, t) * std::exp(-t * 3.0f)) * std::exp(-t * 1.6f) *
                std::min(t / 0.002f, 1.0f) * 0.25f;
            break;
        case MusicVoice::Kick: {
            const float f = 48.0f + 90.0f * std::exp(-t * 30.0f);
            s = std::sin(kTwoPi * f * t) * std::exp(-t * 9.0f) * 0.7f;
            break;
        }
        case MusicVoice::Hat: s = noise.Next() * std::exp(-t * 70.0f) * 0.08f; break;
        case MusicVoice::Snare:
            s = (noise.Next() * 0.6f + 0.4f * Sine(190.0f, t)) * std::exp(-t * 22.0f) * 0.25f;
            break;
        }
        out[k - state.done] += s * level;
    }
    std::copy(phases, phases + 3, state.phases);
    state.tone = tone;
    state.noise = noise.State();
    state.done = static_cast<std::uint32_t>(end);
}

} // namespace citybus
