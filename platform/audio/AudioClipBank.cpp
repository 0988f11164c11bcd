#include "platform/audio/AudioClipBank.h"

#include "platform/audio/AudioClipLibrary.h"

namespace citybus {

AudioClipBank::AudioClipBank(int sampleRate) : m_sampleRate(sampleRate) {
    for (const AudioClipInfo& info : AudioClipLibrary::All()) {
        Clip clip;
        clip.name = info.name;
        if (info.engine)
            clip.engine = std::make_unique<EngineSynth>(*info.engine, sampleRate);
        else
            clip.samples = AudioClipLibrary::Render(info.name, sampleRate);
        m_clips.push_back(std::move(clip));
    }
}

int AudioClipBank::Find(std::string_view name) const {
    for (std::size_t i = 0; i < m_clips.size(); ++i)
        if (m_clips[i].name == name) return static_cast<int>(i);
    return -1;
}

} // namespace citybus
