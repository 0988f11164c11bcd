/*
 * Writes two looping pieces as lists of notes timed in beats, four beats to a bar. Menu builds
 * each bar from a chord through Harmony and lays tunes over it with Melody, while Drive adds its
 * chords, bass and hats directly and uses Melody for its bells. Notes go in part by part, not in
 * time order; MusicSynth sorts them by start, and would not play one starting at or past the
 * piece's length.
 */
#include "platform/audio/MusicScore.h"

#include "platform/audio/MusicClips.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace citybus {

namespace {

using Chord = std::array<float, 3>;

// Chords as MIDI notes around middle C.
constexpr Chord kC{60, 64, 67}, kAm{57, 60, 64}, kF{53, 57, 60}, kG{55, 59, 62}, kDm{57, 62, 65},
    kEm{55, 59, 64}, kE{56, 59, 64};

// Fills one bar with a pad chord and bass, plus the parts asked for. busyDrums has no effect
// unless drums is set.
void Harmony(MusicScore& score, float bar, const Chord& chord, bool arpeggio, bool drums, bool busyDrums) {
    const float b = bar * 4.0f;
    for (float note : chord)
        score.Add(b, 4.0f, note, MusicVoice::Pad, 0.8f);
    // The bass takes the chord's first listed note, dropped one octave, or two from 57 up, which
    // keeps it between 33 and 44: kC gives 36, kF 41. For kDm, listed from 57, it is 33, an A
    // rather than a D.
    const float root = chord[0] - 12.0f - (chord[0] >= 57 ? 12.0f : 0.0f);
    score.Add(b, 1.5f, root, MusicVoice::Bass);
    score.Add(b + 2.0f, 1.0f, root + 7.0f, MusicVoice::Bass, 0.8f);
    score.Add(b + 3.0f, 1.0f, root, MusicVoice::Bass, 0.7f);
    if (arpeggio) {
        // Indexes into the chord, raised an octave: kC plays 72, 76, 79, 76 twice, every second
        // note softer.
        const float up[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int i = 0; i < 8; ++i)
            score.Add(b + 0.5f * static_cast<float>(i), 0.5f, chord[static_cast<std::size_t>(up[i])] + 12.0f,
                      MusicVoice::Pluck, i % 2 == 0 ? 1.0f : 0.7f);
    }
    if (drums) {
        // Drums pass 0 as the pitch, which their instruments do not sound; only Melody reads 0 as
        // a rest.
        score.Add(b, 0.5f, 0, MusicVoice::Kick);
        score.Add(b + 2.0f, 0.5f, 0, MusicVoice::Kick, 0.8f);
        if (busyDrums) {
            score.Add(b + 2.5f, 0.5f, 0, MusicVoice::Kick, 0.6f);
            score.Add(b + 1.0f, 0.5f, 0, MusicVoice::Snare);
            score.Add(b + 3.0f, 0.5f, 0, MusicVoice::Snare);
        }
        for (int i = 0; i < 8; ++i)
            score.Add(b + 0.5f * static_cast<float>(i), 0.25f, 0, MusicVoice::Hat, i % 2 == 0 ? 1.0f : 0.6f);
    }
}

/// A melody written as (beats, note) pairs from `bar`; note 0 is a rest.
void Melody(MusicScore& score, float bar, std::initializer_list<std::pair<float, float>> notes,
            MusicVoice voice = MusicVoice::Keys) {
    float beat = bar * 4.0f;
    for (const auto& [beats, midi] : notes) {
        // Sounding nine tenths of the length leaves a small gap before the next note, while the
        // beat moves on by the full length, rests included.
        if (midi > 0.0f) score.Add(beat, beats * 0.9f, midi, voice);
        beat += beats;
    }
}

} // namespace

// Intro (pad and arpeggio), a tune over I-vi-IV-V, a middle part that wanders to the relative
// minor, the tune again, and an outro that settles back into the intro.
MusicScore MusicScore::Menu() {
    MusicScore score(96.0f, clips::kMenuMusicSeconds, 0.7f, 0.7f);
    const Chord intro[4] = {kC, kAm, kF, kG};
    for (int i = 0; i < 4; ++i)
        Harmony(score, static_cast<float>(i), intro[i], true, false, false);
    const Chord a[8] = {kC, kAm, kF, kG, kC, kAm, kF, kG};
    for (int i = 0; i < 8; ++i)
        Harmony(score, 4.0f + static_cast<float>(i), a[i], false, true, false);
    // The lengths add up to 32 beats, the eight bars above. Melody does not check this, so an edit
    // must keep the sum or later notes slide against the chords.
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
    // These 12 beats leave the last of the four bars to the pad and bass before the loop returns
    // to kC.
    Melody(score, 24.0f, {{2, 81}, {2, 79}, {2, 77}, {2, 74}, {4, 76}}, MusicVoice::Bell);
    return score;
}

// A slow minor-key loop of pad, arpeggio and soft hats, with a few bell notes.
MusicScore MusicScore::Drive() {
    MusicScore score(80.0f, clips::kDriveMusicSeconds, 0.8f, 0.6f);
    const Chord chords[4] = {kAm, kF, kC, kG};
    for (int i = 0; i < 16; ++i) {
        const Chord& chord = chords[i % 4];
        const float b = static_cast<float>(i) * 4.0f;
        for (float note : chord)
            score.Add(b, 4.0f, note, MusicVoice::Pad, 0.7f);
        const float root = chord[0] - 24.0f;
        score.Add(b, 2.0f, root, MusicVoice::Bass, 0.8f);
        score.Add(b + 2.5f, 1.5f, root + 12.0f, MusicVoice::Bass, 0.5f);
        if (i >= 4) {
            const int order[8] = {0, 2, 1, 2, 0, 2, 1, 2};
            for (int k = 0; k < 8; ++k)
                score.Add(b + 0.5f * static_cast<float>(k), 0.5f,
                          chord[static_cast<std::size_t>(order[k])] + 12.0f, MusicVoice::Pluck, 0.6f);
        }
        // Hats fall between the beats in bars 8 to 14 and leave the last bar out, so the piece
        // thins before it repeats.
        if (i >= 8 && i < 15)
            for (int k = 0; k < 4; ++k)
                score.Add(b + static_cast<float>(k) + 0.5f, 0.25f, 0, MusicVoice::Hat, 0.6f);
    }
    Melody(score, 8.0f,
           {{3, 76}, {1, 74}, {4, 72}, {3, 74}, {1, 76}, {4, 79}, {3, 81}, {1, 79}, {4, 76}, {8, 74}},
           MusicVoice::Bell);
    return score;
}

} // namespace citybus
