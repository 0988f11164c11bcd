#pragma once

#include "platform/audio/EngineSynth.h"
#include "platform/audio/MusicSynth.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace citybus {

/// Every short clip of the library rendered at one sample rate, and the synthesisers of the
/// engines and the music. Built once (about a second and a half, mostly one pass over the music
/// for its level) and never changed afterwards, so any number of mixers, on any threads, can
/// share one.
class AudioClipBank {
public:
    /// Full scale of a stored sample. Sixteen bits halve what the long ambiences hold, and are
    /// still finer than anything the mix can let through.
    static constexpr float kFullScale = 32767.0f;

    struct Clip {
        std::string_view name;
        std::vector<std::int16_t> samples;   ///< mono, ±kFullScale; empty for an engine or music
        std::unique_ptr<EngineSynth> engine; ///< set for a generated engine
        std::unique_ptr<MusicSynth> music;   ///< set for a piece of music, made at `rate`
        double rate = 0.0;                   ///< samples a second it was made at

        float At(std::size_t i) const { return static_cast<float>(samples[i]) / kFullScale; }
    };

    explicit AudioClipBank(int sampleRate);
    int SampleRate() const { return m_sampleRate; }
    const std::vector<Clip>& Clips() const { return m_clips; }
    /// Index of the clip, or -1.
    int Find(std::string_view name) const;

private:
    int m_sampleRate;
    std::vector<Clip> m_clips;
};

} // namespace citybus
