#pragma once

#include "platform/Ref.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/null/NullAudioBackend.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace citybus {

class AudioMixer;
class Logger;

struct SdlAudioOptions {
    int sampleRate = 48000;  ///< Hz
    int bufferFrames = 1024; ///< frames per device callback; about 21 ms at 48 kHz
    /// Generate the clips on a worker thread and open the device at the first Sync after they
    /// are ready, so the game's frames never wait for them; until then sources keep their state
    /// as with the null backend.
    bool prepareInBackground = false;
};

/// Plays the generated clips through an SDL audio device (stereo float, callback mixing; the game
/// thread only posts commands to the mixer, the callback never waits on it). When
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
    void Start(std::shared_ptr<const AudioClipBank> bank);
    bool OpenDevice();
    void CloseDevice();
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Logger* m_log;
    SdlAudioOptions m_options;
    std::optional<MixerAudioBackend> m_mix; // its mixer runs in the device callback, fed without a lock
    std::thread m_preparing;
    std::atomic<bool> m_prepared{false};
    std::shared_ptr<const AudioClipBank> m_preparedBank; // written by the worker before m_prepared
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
    std::string m_driver;
    std::string m_error; // SDL's message from the last failed open
    NullAudioBackend m_fallback;
};

} // namespace citybus
