#pragma once

#include <vector>

namespace citybus {

enum class MusicVoice { Pad, Bass, Keys, Pluck, Bell, Kick, Hat, Snare };

/// One note of a score.
struct MusicNote {
    float beat;  ///< start, in beats from the piece's start
    float beats; ///< length
    float midi;
    MusicVoice voice;
    float level;
};

/// A generated piece: its notes and how it is finished (room and level).
class MusicScore {
public:
    MusicScore(float bpm, float seconds, float wet, float peak)
        : m_beatSeconds(60.0f / bpm), m_seconds(seconds), m_wet(wet), m_peak(peak) {}

    /// Intro, a tune over I-vi-IV-V, a middle part in the relative minor, the tune again, outro.
    static MusicScore Menu();
    /// Quiet company for the road: nothing that competes with the engine.
    static MusicScore Drive();

    void Add(float beat, float beats, float midi, MusicVoice voice, float level = 1.0f) {
        m_notes.push_back({beat, beats, midi, voice, level});
    }
    const std::vector<MusicNote>& Notes() const { return m_notes; }
    float BeatSeconds() const { return m_beatSeconds; }
    float Seconds() const { return m_seconds; } ///< one loop
    float Wet() const { return m_wet; }         ///< the reverb's share
    float Peak() const { return m_peak; }       ///< the loop is scaled to peak at this

private:
    float m_beatSeconds;
    float m_seconds;
    float m_wet;
    float m_peak;
    std::vector<MusicNote> m_notes;
};

} // namespace citybus
