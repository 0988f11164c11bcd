#include "platform/audio/EngineSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace citybus {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kCycleSize = 4096;
constexpr int kPulseSize = 512;

float NextNoise(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) * (1.0f / 2147483648.0f) - 1.0f;
}

} // namespace

EngineSynth::Resonator EngineSynth::MakeResonator(float hz, float q, int sampleRate) {
    const float w = kTwoPi * hz / static_cast<float>(sampleRate);
    const float r = std::exp(-w / (2.0f * q));
    Resonator res;
    res.a1 = 2.0f * r * std::cos(w);
    res.a2 = -r * r;
    res.gain = (1.0f - r * r) * 0.5f;
    return res;
}

EngineSynth::EngineSynth(const EngineVoice& voice, int outputRate)
    : m_voice(voice), m_rate(0.5f * static_cast<float>(outputRate)) {
    // Made at half the output rate and interpolated up: all an engine has is far below a quarter
    // of the rate, and it halves the cost of the commonest voice in the mix.
    const int sampleRate = outputRate / 2;
    const int c = std::max(1, voice.cylinders);
    m_voice.cylinders = c;
    // The firing frequency is harmonic c of the cycle; half orders and low orders come from
    // cylinders that differ a little, which is what makes a diesel sound lumpy.
    struct Partial {
        float harmonic, level, phase;
    };
    const Partial partials[] = {
        {1.0f * c, 1.0f, 0.0f},  {2.0f * c, 0.55f, 1.1f}, {3.0f * c, 0.3f, 2.3f},
        {4.0f * c, 0.16f, 0.7f}, {0.5f * c, 0.35f, 0.4f}, {1.5f * c, 0.25f, 1.9f},
        {2.5f * c, 0.12f, 2.8f}, {1.0f, 0.1f, 0.2f},      {2.0f, 0.08f, 1.3f},
    };
    m_cycle.resize(kCycleSize);
    float peak = 0.0f;
    for (int i = 0; i < kCycleSize; ++i) {
        const float t = static_cast<float>(i) / kCycleSize;
        float sum = 0.0f;
        for (const Partial& p : partials)
            sum += p.level * std::sin(kTwoPi * p.harmonic * t + p.phase);
        m_cycle[static_cast<std::size_t>(i)] = sum;
        peak = std::max(peak, std::abs(sum));
    }
    for (float& s : m_cycle)
        s /= peak;
    // A firing: a fast rise and a decay over the rest of its share of the cycle.
    m_pulse.resize(kPulseSize);
    for (int i = 0; i < kPulseSize; ++i) {
        const float t = static_cast<float>(i) / kPulseSize;
        m_pulse[static_cast<std::size_t>(i)] = std::min(t / 0.04f, 1.0f) * std::exp(-t * 7.0f);
    }
    std::uint32_t seed = 0x1234567u;
    for (int i = 0; i < c; ++i)
        m_uneven.push_back(NextNoise(seed));
    m_body = MakeResonator(voice.bodyResonance, 2.5f, sampleRate);
    m_bark = MakeResonator(voice.barkResonance, 4.0f, sampleRate);
    m_hissCoef = 1.0f - std::exp(-kTwoPi * voice.hissCenter / m_rate);
    m_smooth = 1.0f - std::exp(-1.0f / (0.04f * m_rate)); // 40 ms glide
}

void EngineSynth::Skip(EngineSynthState& state, float pitch, float load, int frames) const {
    const float rpm = std::max(pitch, 0.0f) * m_voice.idleRpm;
    state.rpm = rpm;
    state.load = std::clamp(load, 0.0f, 1.0f);
    const float cycles = rpm / 120.0f * static_cast<float>(frames) / (2.0f * m_rate);
    state.phase = std::fmod(state.phase + cycles, 1.0f);
}

void EngineSynth::Render(EngineSynthState& state, float pitch, float load, float* out, int frames) const {
    // Half-rate samples first, into a buffer of our own (so nothing the loop reads can alias the
    // output), then interpolated up two to one.
    constexpr int kChunk = 128;
    std::array<float, kChunk + 1> half;
    int done = 0;
    while (done < frames) {
        const bool odd = state.odd;
        // Output frames this chunk covers: a pending second sample first, then pairs.
        const int pairs = std::min(kChunk, (frames - done - (odd ? 1 : 0) + 1) / 2);
        half[0] = state.next;
        RenderHalf(state, pitch, load, half.data() + 1, pairs);
        int f = done;
        if (odd && f < frames) {
            out[f++] += half[0];
            state.odd = false;
        }
        float last = half[0];
        for (int k = 1; k <= pairs && f < frames; ++k) {
            const float next = half[static_cast<std::size_t>(k)];
            out[f++] += 0.5f * (last + next);
            if (f < frames) {
                out[f++] += next;
                state.odd = false;
            } else {
                state.odd = true; // the pair's second sample goes out at the next call
            }
            last = next;
        }
        state.next = half[static_cast<std::size_t>(pairs)];
        state.last = last;
        done = f;
    }
}

void EngineSynth::RenderHalf(EngineSynthState& state, float pitch, float load, float* half, int count) const {
    const float targetRpm = std::max(pitch, 0.0f) * m_voice.idleRpm;
    const float targetLoad = std::clamp(load, 0.0f, 1.0f);
    const float c = static_cast<float>(m_voice.cylinders);
    const int lastCylinder = m_voice.cylinders - 1;
    const float toCycle = 1.0f / (120.0f * m_rate); // rev/min to engine cycles per sample
    const float unevenness = m_voice.unevenness;
    const float voiceLevel = m_voice.level;
    const Resonator body = m_body;
    const Resonator bark = m_bark;
    const float hissCoef = m_hissCoef;
    const float* cycle = m_cycle.data();
    const float* pulses = m_pulse.data();
    const float* uneven = m_uneven.data();
    float phase = state.phase;
    float rpm = state.rpm;
    float ld = state.load;
    float b1 = state.body1, b2 = state.body2, k1 = state.bark1, k2 = state.bark2;
    float hissLow = state.hissLow, hissBand = state.hissBand;
    std::uint32_t noise = state.noise;
    int firing = state.firing;
    float firingGain = state.firingGain;
    float pulse1 = state.pulse1, pulse2 = state.pulse2;
    // The glide toward the targets, exact at the end of the call and straight within it: no
    // sample waits on the one before for its revs.
    const float remain = std::pow(1.0f - m_smooth, static_cast<float>(count));
    const float rpmStep = count > 0 ? (targetRpm - rpm) * (1.0f - remain) / static_cast<float>(count) : 0.0f;
    const float loadStep = count > 0 ? (targetLoad - ld) * (1.0f - remain) / static_cast<float>(count) : 0.0f;
    for (int i = 0; i < count; ++i) {
        rpm += rpmStep;
        ld += loadStep;
        phase += rpm * toCycle;
        if (phase >= 1.0f) phase -= 1.0f;
        const float firingPos = phase * c;
        const int now = std::min(static_cast<int>(firingPos), lastCylinder);
        if (now != firing) {
            firing = now;
            // Rougher when idling cold or pulling hard; each cylinder a little different.
            const float rough = unevenness * (1.0f + ld);
            firingGain = 1.0f + rough * (0.6f * uneven[now] + 0.4f * NextNoise(noise));
        }
        const float within = firingPos - static_cast<float>(now);
        const float pulse = pulses[static_cast<int>(within * (kPulseSize - 1))] * firingGain;
        const float at = phase * (kCycleSize - 1);
        const int index = static_cast<int>(at);
        const float tone =
            cycle[index] + (cycle[index + 1] - cycle[index]) * (at - static_cast<float>(index));

        // Band-pass resonators (a zero at DC): the pulses are all positive and must not push a
        // steady offset into the mix.
        const float excitation = pulse - pulse2;
        pulse2 = pulse1;
        pulse1 = pulse;
        const float bodyOut = body.gain * excitation + body.a1 * b1 + body.a2 * b2;
        b2 = b1;
        b1 = bodyOut;
        const float barkOut = bark.gain * excitation + bark.a1 * k1 + bark.a2 * k2;
        k2 = k1;
        k1 = barkOut;
        const float white = NextNoise(noise);
        hissLow += (white - hissLow) * hissCoef;
        hissBand += (hissLow - hissBand) * hissCoef;
        const float hiss = (hissLow - hissBand) * pulse;

        const float running = std::min(rpm * (1.0f / 150.0f), 1.0f); // fades in as it turns over
        const float level =
            voiceLevel * running * (0.55f + 0.45f * ld) * (0.8f + 0.2f * std::min(rpm / 1800.0f, 1.0f));
        half[i] = level * (0.33f * tone * (0.7f + 0.3f * firingGain) + 2.0f * bodyOut +
                           (2.5f + 5.0f * ld) * barkOut + (0.7f + 1.5f * ld) * hiss);
    }
    state.phase = phase;
    state.rpm = rpm;
    state.load = ld;
    state.body1 = b1;
    state.body2 = b2;
    state.bark1 = k1;
    state.bark2 = k2;
    state.hissLow = hissLow;
    state.hissBand = hissBand;
    state.noise = noise;
    state.firing = firing;
    state.firingGain = firingGain;
    state.pulse1 = pulse1;
    state.pulse2 = pulse2;
}

} // namespace citybus
