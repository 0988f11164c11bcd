#pragma once

#include <cstdint>
#include <vector>

namespace citybus {

/// How a generated engine sounds; one per engine kind.
struct EngineVoice {
    int cylinders = 6;            ///< firings per engine cycle (two crank turns)
    float idleRpm = 650.0f;       ///< rev/min at pitch 1
    float bodyResonance = 190.0f; ///< Hz, the block's ring under each firing
    float barkResonance = 720.0f; ///< Hz, the exhaust's bark, louder under load
    float hissCenter = 2400.0f;   ///< Hz, intake and turbo noise
    float unevenness = 0.12f;     ///< 0..1, how much one firing differs from the next at idle
    float level = 0.55f;          ///< output at full load
};

/// The running state of one engine voice, owned by the mixer's voice.
struct EngineSynthState {
    float phase = 0.0f; ///< 0..1 through the engine cycle
    int firing = -1;    ///< the firing in progress
    float firingGain = 1.0f;
    float rpm = 0.0f;                   ///< smoothed toward the target
    float load = 0.0f;                  ///< smoothed toward the target
    float pulse1 = 0.0f, pulse2 = 0.0f; ///< the last two excitations
    bool odd = false;                   ///< the next output sample is the second of a pair (`next`)
    float last = 0.0f, next = 0.0f;     ///< the last two half-rate samples
    float body1 = 0.0f, body2 = 0.0f;
    float bark1 = 0.0f, bark2 = 0.0f;
    float hissLow = 0.0f, hissBand = 0.0f;
    std::uint32_t noise = 0x2545f491u;
};

/// A diesel (or petrol) engine made live: a few harmonics of the firing frequency from a table,
/// each firing ringing two fixed resonances (the block and the exhaust), and noise shaped by the
/// firings. Revs set the pitch; load (throttle) raises the level, the bark and the roughness.
/// Built once; `Render` runs on the audio thread and neither allocates nor locks.
class EngineSynth {
public:
    EngineSynth(const EngineVoice& voice, int outputRate);

    /// Adds `frames` mono samples into `out`. `pitch` is revs over idle revs
    /// (0 stops the engine); `load` 0..1.
    void Render(EngineSynthState& state, float pitch, float load, float* out, int frames) const;
    /// Moves the state on without sound (a voice that lost its slot to louder ones).
    void Skip(EngineSynthState& state, float pitch, float load, int frames) const;

private:
    struct Resonator {
        float a1 = 0.0f, a2 = 0.0f, gain = 0.0f;
    };
    static Resonator MakeResonator(float hz, float q, int sampleRate);
    /// `count` samples at the synthesis rate.
    void RenderHalf(EngineSynthState& state, float pitch, float load, float* half, int count) const;

    EngineVoice m_voice;
    float m_rate;                ///< Hz of the synthesis: half the output's
    std::vector<float> m_cycle;  ///< one engine cycle of the harmonic body
    std::vector<float> m_pulse;  ///< one firing's pressure pulse, 0..1
    std::vector<float> m_uneven; ///< per cylinder, -1..1
    Resonator m_body;
    Resonator m_bark;
    float m_hissCoef; ///< one-pole coefficient of the hiss band
    float m_smooth;   ///< per-sample share toward target revs and load
};

} // namespace citybus
