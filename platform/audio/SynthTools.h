#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace citybus::synth {

inline constexpr float kTwoPi = 6.28318530718f;

/// Deterministic white noise in -1..1 (xorshift32).
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : m_state(seed ? seed : 1u) {}
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }
    /// 0..1
    float Uniform() { return 0.5f * (Next() + 1.0f); }
    /// Where the sequence is: a Noise made from it goes on with the same numbers.
    std::uint32_t State() const { return m_state; }

private:
    std::uint32_t m_state;
};

inline float Sine(float hz, float t) { return std::sin(kTwoPi * hz * t); }

/// 0 → 1 over `attack`, 1 → 0 over the last `release` of `length`.
inline float Envelope(float t, float length, float attack, float release) {
    const float in = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
    const float out = release > 0.0f ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
    return in * out;
}

/// One-pole low-pass; `hz` is the corner.
class LowPass {
public:
    LowPass(float hz, float rate) : m_a(1.0f - std::exp(-kTwoPi * hz / rate)) {}
    float operator()(float x) { return m_y += (x - m_y) * m_a; }
    void SetCorner(float hz, float rate) { m_a = 1.0f - std::exp(-kTwoPi * hz / rate); }

private:
    float m_a;
    float m_y = 0.0f;
};

/// State-variable band-pass (Chamberlin), stable for corners well under a sixth of the rate.
class BandPass {
public:
    BandPass(float hz, float q, float rate) { Set(hz, q, rate); }
    void Set(float hz, float q, float rate) {
        m_f = 2.0f * std::sin(3.14159265f * std::min(hz, rate / 6.0f) / rate);
        m_q = 1.0f / q;
    }
    float operator()(float x) {
        m_low += m_f * m_band;
        const float high = x - m_low - m_q * m_band;
        m_band += m_f * high;
        return m_band;
    }

private:
    float m_f = 0.0f, m_q = 1.0f, m_low = 0.0f, m_band = 0.0f;
};

/// MIDI note number to Hz.
inline float Note(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

/// Makes a loop seamless: the last `fade` samples are crossfaded into the first ones and cut.
inline void FoldTail(std::vector<float>& samples, std::size_t fade) {
    if (samples.size() <= 2 * fade) return;
    const std::size_t keep = samples.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] = samples[i] * t + samples[keep + i] * (1.0f - t);
    }
    samples.resize(keep);
}

/// Adds a tail that rang past a loop's end back onto its start (music and its reverb).
inline void WrapTail(std::vector<float>& samples, std::size_t loopLength) {
    for (std::size_t i = loopLength; i < samples.size(); ++i)
        samples[i - loopLength] += samples[i];
    samples.resize(loopLength);
}

/// Scales to a peak of `peak`.
inline void Normalize(std::vector<float>& samples, float peak) {
    float top = 0.0f;
    for (float s : samples)
        top = std::max(top, std::abs(s));
    if (top <= 0.0f) return;
    for (float& s : samples)
        s *= peak / top;
}

} // namespace citybus::synth
