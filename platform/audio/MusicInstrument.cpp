#include "platform/audio/MusicInstrument.h"

#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <cmath>

namespace citybus {

using namespace synth;

namespace {
/// Per s, each instrument's two decays (0: none).
float DecayRate(MusicVoice voice, int which) {
    static constexpr float kRates[][2] = {
        {0.0f, 0.0f},  // Pad
        {1.5f, 6.0f},  // Bass: body, second harmonic
        {3.5f, 1.1f},  // Keys: modulation, level
        {7.0f, 0.0f},  // Pluck
        {3.0f, 1.6f},  // Bell: overtone, level
        {30.0f, 9.0f}, // Kick: pitch, level
        {70.0f, 0.0f}, // Hat
        {22.0f, 0.0f}, // Snare
    };
    return kRates[static_cast<int>(voice)][which];
}
} // namespace

MusicInstrument::MusicInstrument(const MusicNote& note, float beatSeconds, float rate)
    : m_note(note), m_rate(rate), m_held(note.beats * beatSeconds),
      m_tail(note.voice == MusicVoice::Pad    ? 1.2f
             : note.voice == MusicVoice::Bell ? 2.0f
                                              : 0.6f),
      m_hz(Note(note.midi)),
      m_toneCoef(1.0f - std::exp(-kTwoPi * (note.voice == MusicVoice::Pad ? 1400.0f : 3000.0f) / rate)),
      m_decayStep{std::exp(-DecayRate(note.voice, 0) / rate), std::exp(-DecayRate(note.voice, 1) / rate)},
      m_releaseRate(6.0f / m_tail), m_releaseStep(std::exp(-m_releaseRate / rate)),
      m_first(static_cast<std::size_t>(note.beat * beatSeconds * rate)),
      m_length(static_cast<std::size_t>((m_held + m_tail) * rate)) {}

MusicInstrument::State MusicInstrument::Begin() const {
    State state;
    // Seeded per note: the same hat sounds the same on every play.
    state.noise = static_cast<std::uint32_t>(m_note.beat * 977.0f + m_note.midi * 31.0f) | 1u;
    return state;
}

void MusicInstrument::Play(State& state, float* out, std::size_t count) const {
    // One loop per instrument, so the choice is made once a run rather than once a sample.
    switch (m_note.voice) {
    case MusicVoice::Pad: PlayAs<MusicVoice::Pad>(state, out, count); break;
    case MusicVoice::Bass: PlayAs<MusicVoice::Bass>(state, out, count); break;
    case MusicVoice::Keys: PlayAs<MusicVoice::Keys>(state, out, count); break;
    case MusicVoice::Pluck: PlayAs<MusicVoice::Pluck>(state, out, count); break;
    case MusicVoice::Bell: PlayAs<MusicVoice::Bell>(state, out, count); break;
    case MusicVoice::Kick: PlayAs<MusicVoice::Kick>(state, out, count); break;
    case MusicVoice::Hat: PlayAs<MusicVoice::Hat>(state, out, count); break;
    case MusicVoice::Snare: PlayAs<MusicVoice::Snare>(state, out, count); break;
    }
}

template <MusicVoice kVoice> void MusicInstrument::PlayAs(State& state, float* out, std::size_t count) const {
    const std::size_t end = std::min<std::size_t>(m_length, state.done + count);
    const float hz = m_hz;
    const float held = m_held;
    const float level = m_note.level;
    const float rate = m_rate;
    const float toneCoef = m_toneCoef;
    // Locals, not the state's fields: `out` could alias those, which would keep every one in memory.
    float phases[3] = {state.phases[0], state.phases[1], state.phases[2]};
    float tone = state.tone;
    float a = state.decay[0], b = state.decay[1];
    float releasing = state.release;
    const float stepA = m_decayStep[0], stepB = m_decayStep[1], releaseStep = m_releaseStep;
    Noise noise(state.noise);
    constexpr float kDetune[3] = {0.997f, 1.0f, 1.004f};
    for (std::size_t k = state.done; k < end; ++k) {
        const float t = static_cast<float>(k) / rate;
        // Held notes release over `tail` after their length.
        if (releasing < 0.0f && t >= held) releasing = std::exp(-(t - held) * m_releaseRate);
        const float release = releasing < 0.0f ? 1.0f : releasing;
        float s = 0.0f;
        if constexpr (kVoice == MusicVoice::Pad) {
            // Three slightly detuned soft saws through a low-pass, slow swell.
            float saw = 0.0f;
            for (std::size_t d = 0; d < 3; ++d) {
                phases[d] += hz * kDetune[d] / rate;
                if (phases[d] >= 1.0f) phases[d] -= 1.0f;
                saw += 2.0f * phases[d] - 1.0f;
            }
            tone += (saw - tone) * toneCoef;
            s = tone * std::min(t / 0.6f, 1.0f) * release * 0.22f;
        } else if constexpr (kVoice == MusicVoice::Bass) {
            // The octave from the fundamental's sine and cosine: sin 2x = 2 sin x cos x.
            const float x = kTwoPi * hz * t;
            const float sine = std::sin(x), cosine = std::cos(x);
            const float env = a * 0.7f + 0.3f;
            s = (sine + 0.35f * 2.0f * sine * cosine * b) * env * std::min(t / 0.005f, 1.0f) * release * 0.6f;
        } else if constexpr (kVoice == MusicVoice::Keys) {
            // A soft electric piano: a sine carrier with a decaying modulator an octave up.
            const float index = 1.8f * a;
            const float mod = index * Sine(hz, t);
            const float vibrato = 1.0f + 0.003f * std::sin(kTwoPi * 5.0f * t) * std::min(t, 1.0f);
            s = std::sin(kTwoPi * hz * vibrato * t + mod) * b * std::min(t / 0.004f, 1.0f) * release * 0.45f;
        } else if constexpr (kVoice == MusicVoice::Pluck) {
            // Three harmonics from one sine and cosine: sin 2x = 2 sin x cos x, sin 3x = sin x (3 - 4 sin²
            // x).
            const float x = kTwoPi * hz * t;
            const float sine = std::sin(x), cosine = std::cos(x);
            const float harmonics =
                sine + 0.3f * 2.0f * sine * cosine + 0.1f * sine * (3.0f - 4.0f * sine * sine);
            s = harmonics * a * std::min(t / 0.003f, 1.0f) * release * 0.22f;
        } else if constexpr (kVoice == MusicVoice::Bell) {
            s = (Sine(hz, t) + 0.3f * Sine(2.76f * hz, t) * a) * b * std::min(t / 0.002f, 1.0f) * 0.25f;
        } else if constexpr (kVoice == MusicVoice::Kick) {
            const float f = 48.0f + 90.0f * a;
            s = std::sin(kTwoPi * f * t) * b * 0.7f;
        } else if constexpr (kVoice == MusicVoice::Hat) {
            s = noise.Next() * a * 0.08f;
        } else {
            s = (noise.Next() * 0.6f + 0.4f * Sine(190.0f, t)) * a * 0.25f;
        }
        out[k - state.done] += s * level;
        a *= stepA;
        b *= stepB;
        if (releasing >= 0.0f) releasing *= releaseStep;
    }
    std::copy(phases, phases + 3, state.phases);
    state.tone = tone;
    state.decay[0] = a;
    state.decay[1] = b;
    state.release = releasing;
    state.noise = noise.State();
    state.done = static_cast<std::uint32_t>(end);
}

} // namespace citybus
