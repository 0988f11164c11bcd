#include "platform/audio/MusicClips.h"

#include "platform/audio/SynthTools.h"

#include <array>

namespace citybus::clips {

using namespace synth;

namespace {

enum class Voice { Pad, Bass, Keys, Pluck, Bell, Kick, Hat, Snare };

struct NoteEvent {
    float beat;  ///< start, in beats from the piece's start
    float beats; ///< length
    float midi;
    Voice voice;
    float level;
};

/// A small sequencer: notes are written into one buffer, each by its own instrument.
class Score {
public:
    Score(float bpm, float rate) : m_beat(60.0f / bpm), m_rate(rate) {}
    void Add(float beat, float beats, float midi, Voice voice, float level = 1.0f) {
        m_notes.push_back({beat, beats, midi, voice, level});
    }
    /// Renders into `out`, which may be longer than the loop for the tails.
    void Render(std::vector<float>& out) const {
        for (const NoteEvent& n : m_notes)
            RenderNote(n, out);
    }

private:
    void RenderNote(const NoteEvent& n, std::vector<float>& out) const {
        const float start = n.beat * m_beat;
        const float held = n.beats * m_beat;
        const float tail = n.voice == Voice::Pad ? 1.2f : n.voice == Voice::Bell ? 2.0f : 0.6f;
        const auto first = static_cast<std::size_t>(start * m_rate);
        const auto count = static_cast<std::size_t>((held + tail) * m_rate);
        const float hz = Note(n.midi);
        Noise noise(static_cast<std::uint32_t>(n.beat * 977.0f + n.midi * 31.0f) | 1u);
        LowPass tone(n.voice == Voice::Pad ? 1400.0f : 3000.0f, m_rate);
        constexpr float kDetune[3] = {0.997f, 1.0f, 1.004f};
        float phases[3] = {0.0f, 0.31f, 0.67f};
        for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
            const float t = static_cast<float>(k) / m_rate;
            // Held notes release over `tail` after their length.
            const float release = t < held ? 1.0f : std::exp(-(t - held) * 6.0f / tail);
            float s = 0.0f;
            switch (n.voice) {
            case Voice::Pad: {
                // Three slightly detuned soft saws through a low-pass, slow swell.
                float saw = 0.0f;
                for (std::size_t d = 0; d < 3; ++d) {
                    phases[d] += hz * kDetune[d] / m_rate;
                    if (phases[d] >= 1.0f) phases[d] -= 1.0f;
                    saw += 2.0f * phases[d] - 1.0f;
                }
                s = tone(saw) * std::min(t / 0.6f, 1.0f) * release * 0.22f;
                break;
            }
            case Voice::Bass: {
                const float env = std::exp(-t * 1.5f) * 0.7f + 0.3f;
                s = (Sine(hz, t) + 0.35f * Sine(2.0f * hz, t) * std::exp(-t * 6.0f)) * env *
                    std::min(t / 0.005f, 1.0f) * release * 0.6f;
                break;
            }
            case Voice::Keys: {
                // A soft electric piano: a sine carrier with a decaying modulator an octave up.
                const float index = 1.8f * std::exp(-t * 3.5f);
                const float mod = index * Sine(hz, t);
                const float vibrato = 1.0f + 0.003f * std::sin(kTwoPi * 5.0f * t) * std::min(t, 1.0f);
                s = std::sin(kTwoPi * hz * vibrato * t + mod) * std::exp(-t * 1.1f) *
                    std::min(t / 0.004f, 1.0f) * release * 0.45f;
                break;
            }
            case Voice::Pluck:
                s = (Sine(hz, t) + 0.3f * Sine(2.0f * hz, t) + 0.1f * Sine(3.0f * hz, t)) *
                    std::exp(-t * 7.0f) * std::min(t / 0.003f, 1.0f) * release * 0.22f;
                break;
            case Voice::Bell:
                s = (Sine(hz, t) + 0.3f * Sine(2.76f * hz, t) * std::exp(-t * 3.0f)) * std::exp(-t * 1.6f) *
                    std::min(t / 0.002f, 1.0f) * 0.25f;
                break;
            case Voice::Kick: {
                const float f = 48.0f + 90.0f * std::exp(-t * 30.0f);
                s = std::sin(kTwoPi * f * t) * std::exp(-t * 9.0f) * 0.7f;
                break;
            }
            case Voice::Hat: s = noise.Next() * std::exp(-t * 70.0f) * 0.08f; break;
            case Voice::Snare:
                s = (noise.Next() * 0.6f + 0.4f * Sine(190.0f, t)) * std::exp(-t * 22.0f) * 0.25f;
                break;
            }
            out[first + k] += s * n.level;
        }
    }

    float m_beat;
    float m_rate;
    std::vector<NoteEvent> m_notes;
};

/// A small room: four combs and two all-passes (Schroeder), mixed in quietly. Run sample by sample
/// through the whole chain, each sample's dry value read before its wet share is added, which gives
/// the same sums as a pass of each filter over the whole piece in turn, without a second piece-long
/// buffer (14 MB for the menu's tune).
void Reverb(std::vector<float>& out, float rate, float wet) {
    const float scale = rate / 48000.0f;
    struct Line {
        std::vector<float> samples;
        std::size_t at = 0;
        float damp = 0.0f;
    };
    const auto make = [&](int length) {
        return Line{std::vector<float>(static_cast<std::size_t>(static_cast<float>(length) * scale), 0.0f)};
    };
    std::array<Line, 4> combs{make(1687), make(1601), make(2053), make(2251)};
    std::array<Line, 2> passes{make(347), make(113)};
    for (float& sample : out) {
        float sum = 0.0f;
        for (Line& comb : combs) {
            const float delayed = comb.samples[comb.at];
            comb.damp += (delayed - comb.damp) * 0.45f;
            comb.samples[comb.at] = sample + comb.damp * 0.82f;
            sum += delayed;
            comb.at = (comb.at + 1) % comb.samples.size();
        }
        for (Line& pass : passes) {
            const float delayed = pass.samples[pass.at];
            pass.samples[pass.at] = sum + delayed * 0.5f;
            sum = delayed - 0.5f * pass.samples[pass.at];
            pass.at = (pass.at + 1) % pass.samples.size();
        }
        sample += wet * 0.25f * sum;
    }
}

/// Makes the silent `out` `extra` samples longer for the notes' tails; the short buffer goes before
/// the long one is made, so the piece is never held twice.
void AddTailRoom(std::vector<float>& out, std::size_t extra) {
    const std::size_t length = out.size() + extra;
    out = std::vector<float>();
    out.resize(length, 0.0f);
}

using Chord = std::array<float, 3>;

// Chords as MIDI notes around middle C.
constexpr Chord kC{60, 64, 67}, kAm{57, 60, 64}, kF{53, 57, 60}, kG{55, 59, 62}, kDm{57, 62, 65},
    kEm{55, 59, 64}, kE{56, 59, 64};

void Harmony(Score& score, float bar, const Chord& chord, bool arpeggio, bool drums, bool busyDrums) {
    const float b = bar * 4.0f;
    for (float note : chord)
        score.Add(b, 4.0f, note, Voice::Pad, 0.8f);
    const float root = chord[0] - 12.0f - (chord[0] >= 57 ? 12.0f : 0.0f);
    score.Add(b, 1.5f, root, Voice::Bass);
    score.Add(b + 2.0f, 1.0f, root + 7.0f, Voice::Bass, 0.8f);
    score.Add(b + 3.0f, 1.0f, root, Voice::Bass, 0.7f);
    if (arpeggio) {
        const float up[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i)
            score.Add(b + 0.5f * static_cast<float>(i), 0.5f, chord[static_cast<std::size_t>(up[i])] + 12.0f,
                      Voice::Pluck, i % 2 == 0 ? 1.0f : 0.7f);
    }
    if (drums) {
        score.Add(b, 0.5f, 0, Voice::Kick);
        score.Add(b + 2.0f, 0.5f, 0, Voice::Kick, 0.8f);
        if (busyDrums) {
            score.Add(b + 2.5f, 0.5f, 0, Voice::Kick, 0.6f);
            score.Add(b + 1.0f, 0.5f, 0, Voice::Snare);
            score.Add(b + 3.0f, 0.5f, 0, Voice::Snare);
        }
        for (int i = 0; i < 8; ++i)
            score.Add(b + 0.5f * static_cast<float>(i), 0.25f, 0, Voice::Hat, i % 2 == 0 ? 1.0f : 0.6f);
    }
}

/// A melody written as (beats, note) pairs from `bar`; note 0 is a rest.
void Melody(Score& score, float bar, std::initializer_list<std::pair<float, float>> notes,
            Voice voice = Voice::Keys) {
    float beat = bar * 4.0f;
    for (const auto& [beats, midi] : notes) {
        if (midi > 0.0f) score.Add(beat, beats * 0.9f, midi, voice);
        beat += beats;
    }
}

void Finish(std::vector<float>& out, std::size_t loop, float rate, float wet, float peak) {
    Reverb(out, rate, wet);
    WrapTail(out, loop);
    Normalize(out, peak);
}

} // namespace

// Intro (pad and arpeggio), a tune over I-vi-IV-V, a middle part that wanders to the relative
// minor, the tune again, and an outro that settles back into the intro.
void MenuMusic(std::vector<float>& out, float rate) {
    const std::size_t loop = out.size();
    AddTailRoom(out, static_cast<std::size_t>(3.0f * rate));
    Score score(96.0f, rate);
    const Chord intro[4] = {kC, kAm, kF, kG};
    for (int i = 0; i < 4; ++i)
        Harmony(score, static_cast<float>(i), intro[i], true, false, false);
    const Chord a[8] = {kC, kAm, kF, kG, kC, kAm, kF, kG};
    for (int i = 0; i < 8; ++i)
        Harmony(score, 4.0f + static_cast<float>(i), a[i], false, true, false);
    Melody(score, 4.0f, {{1, 76}, {1, 79}, {1.5f, 84}, {0.5f, 83}, {2, 81},    {1, 76}, {1, 79},
                         {1, 77}, {1, 81}, {1, 84},    {1, 81},    {3, 79},    {1, 0},  {1, 76},
                         {1, 79}, {1, 84}, {1, 86},    {1.5f, 88}, {0.5f, 86}, {1, 84}, {1, 81},
                         {1, 81}, {1, 84}, {1, 77},    {1, 81},    {2, 79},    {1, 74}, {1, 0}});
    const Chord b[8] = {kDm, kG, kEm, kAm, kF, kG, kE, kAm};
    for (int i = 0; i < 8; ++i)
        Harmony(score, 12.0f + static_cast<float>(i), b[i], true, true, true);
    Melody(score, 12.0f, {{1.5f, 77}, {0.5f, 76}, {1, 74},    {1, 81}, {2, 83}, {1, 79}, {1, 74}, {1, 76},
                          {1, 79},    {1.5f, 83}, {0.5f, 81}, {3, 84}, {1, 0},  {1, 84}, {1, 81}, {1, 77},
                          {1, 81},    {1.5f, 83}, {0.5f, 84}, {2, 86}, {2, 80}, {1, 83}, {1, 88}, {4, 81}});
    const Chord again[4] = {kC, kAm, kF, kG};
    for (int i = 0; i < 4; ++i)
        Harmony(score, 20.0f + static_cast<float>(i), again[i], false, true, false);
    Melody(score, 20.0f,
           {{1, 76},
            {1, 79},
            {1.5f, 84},
            {0.5f, 83},
            {2, 81},
            {1, 76},
            {1, 79},
            {1, 77},
            {1, 81},
            {1, 84},
            {1, 81},
            {2, 79},
            {1, 83},
            {1, 86}});
    const Chord outro[4] = {kF, kG, kC, kC};
    for (int i = 0; i < 4; ++i)
        Harmony(score, 24.0f + static_cast<float>(i), outro[i], i < 2, false, false);
    Melody(score, 24.0f, {{2, 81}, {2, 79}, {2, 77}, {2, 74}, {4, 76}}, Voice::Bell);
    score.Render(out);
    Finish(out, loop, rate, 0.7f, 0.7f);
}

// Quiet company for the road: a slow minor-key loop of pad, arpeggio and soft hats, with a few
// bell notes; nothing that competes with the engine.
void DriveMusic(std::vector<float>& out, float rate) {
    const std::size_t loop = out.size();
    AddTailRoom(out, static_cast<std::size_t>(3.0f * rate));
    Score score(80.0f, rate);
    const Chord chords[4] = {kAm, kF, kC, kG};
    for (int i = 0; i < 16; ++i) {
        const Chord& chord = chords[i % 4];
        const float b = static_cast<float>(i) * 4.0f;
        for (float note : chord)
            score.Add(b, 4.0f, note, Voice::Pad, 0.7f);
        const float root = chord[0] - 24.0f;
        score.Add(b, 2.0f, root, Voice::Bass, 0.8f);
        score.Add(b + 2.5f, 1.5f, root + 12.0f, Voice::Bass, 0.5f);
        if (i >= 4) {
            const int order[8] = {0, 2, 1, 2, 0, 2, 1, 2};
            for (int k = 0; k < 8; ++k)
                score.Add(b + 0.5f * static_cast<float>(k), 0.5f,
                          chord[static_cast<std::size_t>(order[k])] + 12.0f, Voice::Pluck, 0.6f);
        }
        if (i >= 8 && i < 15)
            for (int k = 0; k < 4; ++k)
                score.Add(b + static_cast<float>(k) + 0.5f, 0.25f, 0, Voice::Hat, 0.6f);
    }
    Melody(score, 8.0f,
           {{3, 76}, {1, 74}, {4, 72}, {3, 74}, {1, 76}, {4, 79}, {3, 81}, {1, 79}, {4, 76}, {8, 74}},
           Voice::Bell);
    score.Render(out);
    Finish(out, loop, rate, 0.8f, 0.6f);
}

} // namespace citybus::clips
