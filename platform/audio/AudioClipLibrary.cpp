#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace citybus {

namespace {

constexpr float kTwoPi = 6.28318530718f;

constexpr std::array<AudioClipInfo, 6> kClips{{
    {AudioClipLibrary::kMenuMusic, 8.0f, true},
    {AudioClipLibrary::kEngine, 1.0f, true},
    {AudioClipLibrary::kDoor, 1.2f, false},
    {AudioClipLibrary::kHorn, 0.7f, false},
    {AudioClipLibrary::kTollBarrier, 1.5f, false},
    {AudioClipLibrary::kClick, 0.05f, false},
}};

/// Deterministic white noise in -1..1 (xorshift32), one generator per clip.
class Noise {
public:
    float Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state = 0x9e3779b9u;
};

float Sine(float hz, float t) { return std::sin(kTwoPi * hz * t); }

/// 0 → 1 over `attack`, 1 → 0 over the last `release` of `length`.
float Envelope(float t, float length, float attack, float release) {
    const float in = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
    const float out = release > 0.0f ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
    return in * out;
}

// Four chords of 2 s (C, Am, F, G): a soft pad, a bass root and a plucked arpeggio an octave up.
// Every chord fades to silence at its end, so the loop has no seam.
void MenuMusic(std::vector<float>& out, float rate) {
    const float chords[4][3] = {{261.63f, 329.63f, 392.00f},
                                {220.00f, 261.63f, 329.63f},
                                {174.61f, 220.00f, 261.63f},
                                {196.00f, 246.94f, 293.66f}};
    constexpr float kChord = 2.0f;
    constexpr float kNote = 0.25f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const int chord = std::min(static_cast<int>(t / kChord), 3);
        const float local = t - static_cast<float>(chord) * kChord;
        const float* notes = chords[chord];
        float pad = 0.0f;
        for (int n = 0; n < 3; ++n)
            pad += Sine(notes[n], t) + 0.2f * Sine(2.0f * notes[n], t);
        pad *= Envelope(local, kChord, 0.15f, 0.4f) * 0.09f;
        const float bass = Sine(notes[0] * 0.5f, t) * Envelope(local, kChord, 0.05f, 0.4f) * 0.18f;
        const int step = static_cast<int>(local / kNote);
        const float pluckTime = local - static_cast<float>(step) * kNote;
        const float pluck = Sine(notes[step % 3] * 2.0f, t) * std::exp(-pluckTime * 9.0f) *
                            Envelope(pluckTime, kNote, 0.004f, 0.02f) * 0.14f;
        out[i] = pad + bass + pluck;
    }
}

// Whole cycles of 50 Hz and its harmonics, with an 8 Hz throb, in 1 s: the loop is seamless and
// a pitch of 2 doubles the hum.
void EngineHum(std::vector<float>& out, float rate) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float tone = 0.5f * Sine(50.0f, t) + 0.3f * std::sin(kTwoPi * 100.0f * t + 0.3f) +
                           0.15f * Sine(150.0f, t) + 0.08f * Sine(200.0f, t);
        out[i] = tone * (1.0f + 0.15f * Sine(8.0f, t)) * 0.4f;
    }
}

// A pneumatic door: a low thunk, then a burst of high-passed noise that dies away.
void DoorHiss(std::vector<float>& out, float rate) {
    Noise noise;
    float low = 0.0f;
    const float length = static_cast<float>(out.size()) / rate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float white = noise.Next();
        low += 0.15f * (white - low);
        const float hiss = (white - low) * (t < 0.15f ? 1.0f : std::exp(-(t - 0.15f) * 3.5f));
        const float thunk = Sine(80.0f, t) * std::exp(-t * 30.0f);
        out[i] = (0.35f * hiss + 0.5f * thunk) * Envelope(t, length, 0.01f, 0.05f);
    }
}

// Two reedy tones a third apart.
void Horn(std::vector<float>& out, float rate) {
    const float length = static_cast<float>(out.size()) / rate;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        const float tone = std::tanh(2.5f * Sine(311.13f, t)) + std::tanh(2.5f * Sine(392.0f, t));
        out[i] = 0.2f * tone * Envelope(t, length, 0.02f, 0.08f);
    }
}

// A latch click, a motor whirr rising in pitch while the arm moves, and a click as it stops.
void TollBarrier(std::vector<float>& out, float rate) {
    Noise noise;
    float phase = 0.0f;
    constexpr float kWhirrStart = 0.05f;
    constexpr float kWhirrEnd = 1.35f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float sample = 0.0f;
        const float clickAt = t < 0.7f ? t : t - 1.4f;
        if (clickAt >= 0.0f && clickAt < 0.02f) sample += 0.6f * noise.Next() * std::exp(-clickAt * 300.0f);
        if (t >= kWhirrStart && t < kWhirrEnd) {
            const float progress = (t - kWhirrStart) / (kWhirrEnd - kWhirrStart);
            phase += kTwoPi * (140.0f + 50.0f * progress) / rate;
            sample += 0.25f * std::tanh(3.0f * std::sin(phase)) *
                      Envelope(t - kWhirrStart, kWhirrEnd - kWhirrStart, 0.1f, 0.1f);
        }
        out[i] = sample;
    }
}

// A short bright blip for buttons.
void Click(std::vector<float>& out, float rate) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        out[i] = 0.5f * Sine(1800.0f, t) * std::exp(-t / 0.008f);
    }
}

} // namespace

std::span<const AudioClipInfo> AudioClipLibrary::All() { return kClips; }

const AudioClipInfo* AudioClipLibrary::Find(std::string_view name) {
    for (const AudioClipInfo& clip : kClips)
        if (clip.name == name) return &clip;
    return nullptr;
}

std::vector<float> AudioClipLibrary::Render(std::string_view name, int sampleRate) {
    const AudioClipInfo* clip = Find(name);
    if (!clip || sampleRate <= 0) return {};
    const float rate = static_cast<float>(sampleRate);
    std::vector<float> samples(static_cast<std::size_t>(std::lround(clip->seconds * rate)), 0.0f);
    if (name == kMenuMusic) MenuMusic(samples, rate);
    if (name == kEngine) EngineHum(samples, rate);
    if (name == kDoor) DoorHiss(samples, rate);
    if (name == kHorn) Horn(samples, rate);
    if (name == kTollBarrier) TollBarrier(samples, rate);
    if (name == kClick) Click(samples, rate);
    for (float& sample : samples)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return samples;
}

} // namespace citybus
