#pragma once

#include "platform/audio/EngineSynth.h"

#include <memory>
#include <string_view>
#include <vector>

namespace citybus {

/// Every clip of the library rendered at one sample rate, and the engines' synthesisers. Built
/// once (about a second and a half, mostly the music) and never changed afterwards, so any
/// number of mixers, on any threads, can share one.
class AudioClipBank {
public:
    struct Clip {
        std::string_view name;
        std::vector<float> samples;          ///< mono; empty for an engine
        std::unique_ptr<EngineSynth> engine; ///< set for a generated engine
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
