#pragma once

#include "platform/Ref.h"
#include "platform/audio/AudioBackend.h"
#include "platform/null/NullAudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace citybus {

class AudioMixer;
class Logger;

struct SdlAudioOptions {
    int sampleRate = 48000;  ///< Hz
    int bufferFrames = 1024; ///< frames per device callback; about 21 ms at 48 kHz
};

/// Plays the generated clips through an SDL audio device (stereo float, callback mixing). When
/// no device opens it falls back to SDL's "dummy" driver, and when even that fails it keeps the
/// sources' state like the null backend, so one-shot clips still end.
class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(Logger& log, SdlAudioOptions options = {});
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    bool IsOpen() const { return m_device != 0; }
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk", …); empty when none opened.
    const std::string& DriverName() const { return m_driver; }

    void Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) override;

private:
    struct Voice {
        Ref<AudioSource> source;
        std::string clip;
        unsigned startCount;
        int id; // the mixer's voice; -1 for a clip that does not exist
        bool reportedEnd;
    };
    bool OpenDevice();
    void CloseDevice();
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Logger* m_log;
    SdlAudioOptions m_options;
    std::unique_ptr<AudioMixer> m_mixer;
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
    std::string m_driver;
    std::string m_error; // SDL's message from the last failed open
    std::vector<Voice> m_voices;
    NullAudioBackend m_fallback;
};

} // namespace citybus
