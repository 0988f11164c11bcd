/*
 * Prepares every library clip once for a given mix rate, in one of three forms: a live engine,
 * live music or stored 16-bit samples. The constructor does all the work; afterwards clips are
 * only read.
 */
#include "platform/audio/AudioClipBank.h"

#include "platform/audio/AudioClipLibrary.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {

std::vector<std::int16_t> Quantize(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    // Clamping comes before the cast, as larger values would not fit 16 bits. 0.5 becomes 16384,
    // and -1 becomes -32767, so the range is symmetric.
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(samples[i], -1.0f, 1.0f) * AudioClipBank::kFullScale));
    return out;
}

} // namespace

AudioClipBank::AudioClipBank(int sampleRate) : m_sampleRate(sampleRate) {
    for (const AudioClipInfo& info : AudioClipLibrary::All()) {
        Clip clip;
        clip.name = info.name;
        // An engine is made live at the mix's rate: its share is 1.
        const int rate = static_cast<int>(std::lround(static_cast<float>(sampleRate) * info.rateShare));
        // In a 48000 Hz mix a share of one third gives 16000.
        clip.rate = rate;
        if (info.engine)
            clip.engine = std::make_unique<EngineSynth>(*info.engine, sampleRate);
        else if (const std::optional<MusicScore> score = AudioClipLibrary::Score(info.name))
            clip.music = std::make_unique<MusicSynth>(*score, rate);
        else
            clip.samples = Quantize(AudioClipLibrary::Render(info.name, rate));
        // Moved because the unique_ptr members cannot be copied. Clips keep the library's order,
        // so an index from Find also fits AudioClipLibrary::All().
        m_clips.push_back(std::move(clip));
    }
}

int AudioClipBank::Find(std::string_view name) const {
    for (std::size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace citybus
