#include "platform/audio/EffectClips.h"

#include "platform/audio/SynthTools.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace citybus::clips {

using namespace synth;

namespace {

float Time(std::size_t i, float rate) { return static_cast<float>(i) / rate; }
float Length(const std::vector<float>& out, float rate) { return static_cast<float>(out.size()) / rate; }

/// Hiss: white noise through a band-pass, for air.
class Hiss {
public:
    Hiss(std::uint32_t seed, float hz, float q, float rate)
        : m_noise(seed), m_band(hz, q, rate), m_low(9000.0f, rate) {}
    float Next() { return m_low(m_band(m_noise.Next())); }

private:
    Noise m_noise;
    BandPass m_band;
    LowPass m_low;
};

} // namespace

// A city bus's electric horn pair: two bright, slightly buzzy tones a just major third apart,
// held as long as the key is. A seamless loop: both tones fit a whole number of cycles in the
// clip (352 and 440 Hz in any multiple of 1/88 s), the filters are run in before it starts, and it
// starts where the wave is flattest, so even a fresh start does not click.
void Horn(std::vector<float>& out, float rate) {
    BandPass body(1400.0f, 1.2f, rate);
    LowPass soften(5200.0f, rate);
    const std::size_t runIn = static_cast<std::size_t>(0.25f * rate);
    const std::size_t period = static_cast<std::size_t>(rate / 88.0f);
    std::vector<float> wave(runIn + period + out.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const float p1 = static_cast<float>(std::fmod(352.0 * t, 1.0)) * kTwoPi; // F4, just
        const float p2 = static_cast<float>(std::fmod(440.0 * t, 1.0)) * kTwoPi; // A4
        // Square-ish reed tones, band-limited by the soft clip and the low-pass below.
        const float tone = std::tanh(3.0f * std::sin(p1)) + 0.85f * std::tanh(3.0f * std::sin(p2));
        wave[i] = 0.32f * soften(tone + 0.6f * body(tone));
    }
    std::size_t start = runIn;
    for (std::size_t i = runIn; i < runIn + period; ++i)
        if (std::abs(wave[i]) + std::abs(wave[i] - wave[i - 1]) <
            std::abs(wave[start]) + std::abs(wave[start] - wave[start - 1]))
            start = i;
    std::copy(wave.begin() + static_cast<std::ptrdiff_t>(start),
              wave.begin() + static_cast<std::ptrdiff_t>(start + out.size()), out.begin());
}

// Air-brake release when the bus settles at a stop: a sharp valve "tss" that opens into a
// broad hiss and dies away over about a second.
void AirBrake(std::vector<float>& out, float rate) {
    const float length = Length(out, rate);
    Hiss hiss(0x51u, 4200.0f, 0.8f, rate);
    Hiss high(0x77u, 6500.0f, 1.5f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float attack = std::min(t / 0.012f, 1.0f);
        const float burst = std::exp(-t * 14.0f);
        const float body = t < 0.08f ? 1.0f : std::exp(-(t - 0.08f) * 3.2f);
        const float value = hiss.Next() * (0.5f * body + 0.4f * burst) + high.Next() * 0.5f * burst;
        out[i] = value * attack * Envelope(t, length, 0.0f, 0.15f);
    }
    Normalize(out, 0.8f);
}

// The pneumatic door opening: a valve click, a hiss as the air pushes, the leaves sliding and a
// soft knock at the end of their travel.
void DoorOpen(std::vector<float>& out, float rate) {
    const float length = Length(out, rate);
    Hiss hiss(0x1234u, 3000.0f, 0.7f, rate);
    Noise rumbleNoise(0x99u);
    LowPass rumbleLow(260.0f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float click = t < 0.01f ? std::sin(kTwoPi * 2400.0f * t) * (1.0f - t / 0.01f) : 0.0f;
        const float air = hiss.Next() * (t < 0.05f ? t / 0.05f : std::exp(-(t - 0.05f) * 2.6f));
        const float slide = rumbleLow(rumbleNoise.Next()) * (t > 0.1f && t < 0.9f ? 1.0f : 0.0f);
        const float knockAt = t - 0.92f;
        const float knock = knockAt > 0.0f ? Sine(95.0f, knockAt) * std::exp(-knockAt * 35.0f) : 0.0f;
        out[i] =
            (0.35f * click + 0.9f * air + 2.0f * slide + 0.7f * knock) * Envelope(t, length, 0.002f, 0.05f);
    }
}

// The door closing: a short hiss, the leaves sliding shut and a firm rubber-edged thump.
void DoorClose(std::vector<float>& out, float rate) {
    const float length = Length(out, rate);
    Hiss hiss(0x4321u, 2600.0f, 0.7f, rate);
    Noise rumbleNoise(0x3u);
    LowPass rumbleLow(240.0f, rate);
    Noise thumpNoise(0x8u);
    LowPass thumpLow(700.0f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float air = hiss.Next() * (t < 0.03f ? t / 0.03f : std::exp(-(t - 0.03f) * 4.0f));
        const float slide = rumbleLow(rumbleNoise.Next()) * (t > 0.05f && t < 0.7f ? 1.0f : 0.0f);
        const float at = t - 0.72f;
        float thump = 0.0f;
        if (at > 0.0f) thump = (Sine(70.0f, at) + 0.8f * thumpLow(thumpNoise.Next())) * std::exp(-at * 22.0f);
        out[i] = (0.8f * air + 2.0f * slide + 0.9f * thump) * Envelope(t, length, 0.002f, 0.05f);
    }
    Normalize(out, 0.8f);
}

// The reversing alarm: a 0.5 s beep at 1.1 kHz and 0.5 s of silence; the loop repeats it.
void ReverseBeeper(std::vector<float>& out, float rate) {
    LowPass soften(3500.0f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float on = Envelope(t, 0.5f, 0.006f, 0.01f) * (t < 0.5f ? 1.0f : 0.0f);
        const float tone = std::tanh(2.0f * Sine(1100.0f, t)) + 0.2f * Sine(2200.0f, t);
        out[i] = 0.45f * soften(tone) * on;
    }
}

// Tyres giving way: a squeal that wanders around 1.3 kHz over scrubbing noise; a seamless loop.
void TyreSqueal(std::vector<float>& out, float rate) {
    const std::size_t length = out.size();
    const std::size_t fade = static_cast<std::size_t>(0.2f * rate);
    out.resize(length + fade);
    Noise noise(0x5eedu);
    BandPass squeal(1300.0f, 18.0f, rate);
    BandPass scrub(2200.0f, 0.8f, rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float wobble = 1.0f + 0.04f * std::sin(kTwoPi * 5.3f * t) + 0.03f * std::sin(kTwoPi * 1.7f * t);
        phase += kTwoPi * 1300.0f * wobble / rate;
        const float n = noise.Next();
        const float tone = std::sin(phase) * (0.6f + 0.4f * std::sin(kTwoPi * 3.1f * t));
        out[i] = 0.35f * tone + 1.5f * squeal(n) + 0.25f * scrub(n);
    }
    FoldTail(out, fade);
    Normalize(out, 0.6f);
}

// A collision: a heavy low thump that drops in pitch, a crunch of noise and a short metal rattle.
void Thud(std::vector<float>& out, float rate) {
    const float length = Length(out, rate);
    Noise noise(0xbadu);
    LowPass crunch(900.0f, rate);
    BandPass rattle(2900.0f, 6.0f, rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        phase += kTwoPi * (45.0f + 60.0f * std::exp(-t * 18.0f)) / rate;
        const float n = noise.Next();
        const float low = std::sin(phase) * std::exp(-t * 7.0f);
        const float mid = crunch(n) * std::exp(-t * 16.0f);
        const float metal = rattle(n) * std::exp(-t * 9.0f) * (1.0f + std::sin(kTwoPi * 31.0f * t));
        out[i] = (0.9f * low + 1.4f * mid + 0.6f * metal) * Envelope(t, length, 0.001f, 0.08f);
    }
    Normalize(out, 0.95f);
}

// A latch click, a motor whirr rising in pitch while the arm moves, and a click as it stops.
void TollBarrier(std::vector<float>& out, float rate) {
    Noise noise;
    LowPass soften(2500.0f, rate);
    float phase = 0.0f;
    constexpr float kWhirrStart = 0.05f;
    constexpr float kWhirrEnd = 1.35f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        float sample = 0.0f;
        const float clickAt = t < 0.7f ? t : t - 1.4f;
        if (clickAt >= 0.0f && clickAt < 0.02f) sample += 0.6f * noise.Next() * std::exp(-clickAt * 300.0f);
        if (t >= kWhirrStart && t < kWhirrEnd) {
            const float progress = (t - kWhirrStart) / (kWhirrEnd - kWhirrStart);
            phase += kTwoPi * (140.0f + 50.0f * progress) / rate;
            sample += 0.25f * std::tanh(3.0f * std::sin(phase)) *
                      Envelope(t - kWhirrStart, kWhirrEnd - kWhirrStart, 0.1f, 0.1f);
        }
        out[i] = soften(sample);
    }
}

// Payment accepted: two bell notes, high then higher, with a few inharmonic partials.
void Chime(std::vector<float>& out, float rate) {
    const float notes[2] = {Note(88.0f), Note(93.0f)}; // E6, A6
    const float ratios[4] = {1.0f, 2.76f, 5.4f, 0.5f};
    const float levels[4] = {1.0f, 0.35f, 0.12f, 0.2f};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        float sample = 0.0f;
        for (int n = 0; n < 2; ++n) {
            const float at = t - 0.14f * static_cast<float>(n);
            if (at < 0.0f) continue;
            for (int p = 0; p < 4; ++p)
                sample += levels[p] * Sine(notes[n] * ratios[p], at) * std::exp(-at * (3.0f + 2.5f * p)) *
                          std::min(at / 0.002f, 1.0f);
        }
        out[i] = 0.25f * sample * Envelope(t, Length(out, rate), 0.0f, 0.1f);
    }
}

// A short soft blip for buttons.
void Click(std::vector<float>& out, float rate) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        out[i] = 0.5f * Sine(1500.0f, t) * std::exp(-t / 0.008f) * std::min(t / 0.001f, 1.0f);
    }
}

// The starter motor cranking: a geared whine with the engine's compressions knocking against it.
void Starter(std::vector<float>& out, float rate) {
    const float length = Length(out, rate);
    Noise noise(0x77u);
    BandPass grind(1800.0f, 3.0f, rate);
    float phase = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float spin = std::min(t / 0.15f, 1.0f);
        const float compression = 0.6f + 0.4f * std::sin(kTwoPi * 9.0f * t); // 6 cylinders at ~180 rpm
        phase += kTwoPi * (180.0f + 120.0f * spin) * compression / rate;
        const float whine = std::tanh(2.0f * std::sin(phase)) * 0.5f + 0.3f * std::sin(3.0f * phase);
        out[i] = (0.35f * whine * compression + 0.5f * grind(noise.Next()) * spin) *
                 Envelope(t, length, 0.01f, 0.15f);
    }
}

// The engine dying: a last shudder and a puff of air from the system.
void EngineStop(std::vector<float>& out, float rate) {
    const float length = Length(out, rate);
    Hiss hiss(0x42u, 3500.0f, 0.8f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float shudder = Sine(28.0f, t) * std::exp(-t * 5.0f) * (1.0f + 0.5f * Sine(7.0f, t));
        const float puffAt = t - 0.35f;
        const float puff =
            puffAt > 0.0f ? hiss.Next() * std::exp(-puffAt * 6.0f) * std::min(puffAt / 0.02f, 1.0f) : 0.0f;
        out[i] = (0.6f * shudder + 0.35f * puff) * Envelope(t, length, 0.005f, 0.1f);
    }
}

// The city around: a low rumble of distant traffic swelling and ebbing, a faint mains hum.
void CityHum(std::vector<float>& out, float rate) {
    const std::size_t length = out.size();
    const std::size_t fade = static_cast<std::size_t>(1.0f * rate);
    out.resize(length + fade);
    const float loop = static_cast<float>(length) / rate;
    Noise noise(0xc17u);
    LowPass low1(180.0f, rate), low2(180.0f, rate);
    BandPass mid(600.0f, 0.7f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        const float swell =
            0.7f + 0.3f * std::sin(kTwoPi * 2.0f * t / loop) * std::sin(kTwoPi * 3.0f * t / loop + 1.0f);
        const float n = noise.Next();
        const float rumble = low2(low1(n)) * 6.0f;
        out[i] = swell * (rumble + 0.12f * mid(n)) + 0.02f * Sine(100.0f, t);
    }
    FoldTail(out, fade);
    Normalize(out, 0.5f);
}

// Winter wind: broad noise in slow gusts with a whistle that rises as they peak.
void Wind(std::vector<float>& out, float rate) {
    const std::size_t length = out.size();
    const std::size_t fade = static_cast<std::size_t>(1.5f * rate);
    out.resize(length + fade);
    const float loop = static_cast<float>(length) / rate;
    Noise noise(0x3e3u);
    BandPass body(500.0f, 0.6f, rate);
    BandPass whistle(900.0f, 12.0f, rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Time(i, rate);
        // Gusts on whole cycles of the loop, so the loop point falls between matching gusts.
        const float gust = 0.55f + 0.3f * std::sin(kTwoPi * 3.0f * t / loop) +
                           0.15f * std::sin(kTwoPi * 7.0f * t / loop + 2.0f);
        whistle.Set(700.0f + 500.0f * gust, 12.0f, rate);
        const float n = noise.Next();
        out[i] = gust * (body(n) + 0.6f * gust * whistle(n));
    }
    FoldTail(out, fade);
    Normalize(out, 0.5f);
}

// Woodland birds: short chirps and trills at seeded random times over a quiet air bed.
void Birds(std::vector<float>& out, float rate) {
    const std::size_t length = out.size();
    Noise pick(0xb1du);
    Noise air(0xa1du);
    BandPass bed(3000.0f, 0.5f, rate);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.01f * bed(air.Next());
    const float loop = static_cast<float>(length) / rate;
    for (float at = 0.3f; at < loop - 1.0f; at += 0.5f + 1.8f * pick.Uniform()) {
        const float base = 2600.0f + 2200.0f * pick.Uniform();
        const int notes = 1 + static_cast<int>(pick.Uniform() * 5.0f);
        const float noteLength = 0.05f + 0.08f * pick.Uniform();
        const float sweep = (pick.Uniform() - 0.4f) * 1600.0f;
        const float level = 0.15f + 0.25f * pick.Uniform();
        for (int n = 0; n < notes; ++n) {
            const float start = at + static_cast<float>(n) * noteLength * 1.3f;
            float phase = 0.0f;
            const auto first = static_cast<std::size_t>(start * rate);
            const auto count = static_cast<std::size_t>(noteLength * rate);
            for (std::size_t k = 0; k < count && first + k < length; ++k) {
                const float t = static_cast<float>(k) / rate;
                const float progress = t / noteLength;
                phase += kTwoPi * (base + sweep * progress + 300.0f * std::sin(kTwoPi * 30.0f * t)) / rate;
                const float env = std::sin(3.14159265f * progress);
                out[first + k] += level * env * env * std::sin(phase);
            }
        }
    }
}

} // namespace citybus::clips
