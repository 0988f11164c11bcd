/*
 * Plays sound by letting SDL's callback pull frames from a mixer, while Sync passes the state of
 * the sources to that mixer. The clip bank is built in the constructor or on a worker thread;
 * Start then creates the mixer and opens the device. Until a device is open, and for good if none
 * opens, Sync goes to the null backend instead.
 */
#include "platform/sdl/SdlAudioBackend.h"

#include "platform/Logger.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

#include <SDL.h>
#include <algorithm>

namespace citybus {

namespace {
constexpr int kChannels = 2;

// A power of two has a single bit set: 1024 & 1023 is 0, but 1000 & 999 is 992. Zero would pass
// the bit test, hence the first check.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Each value is checked by itself, so a bad rate does not throw away a good buffer size.
SdlAudioOptions Checked(SdlAudioOptions options, Logger& log) {
    const SdlAudioOptions defaults;
    if (options.sampleRate < 8000 || options.sampleRate > 192000) {
        log.Error("audio: sample rate " + std::to_string(options.sampleRate) +
                  " Hz is outside 8000..192000; using " + std::to_string(defaults.sampleRate));
        options.sampleRate = defaults.sampleRate;
    }
    // SDL wants a power of two here.
    if (!IsPowerOfTwo(options.bufferFrames) || options.bufferFrames < 64 || options.bufferFrames > 16384) {
        log.Error("audio: buffer of " + std::to_string(options.bufferFrames) +
                  " frames is not a power of two in 64..16384; using " +
                  std::to_string(defaults.bufferFrames));
        options.bufferFrames = defaults.bufferFrames;
    }
    return options;
}
} // namespace

SdlAudioBackend::SdlAudioBackend(Logger& log, SdlAudioOptions options)
    : m_log(&log), m_options(Checked(options, log)), m_fallback(log) {
    if (m_options.prepareInBackground) {
        m_preparing = std::thread([this] {
            // The bank must be written before the flag is set: the release store here pairs with
            // the acquire load in Sync.
            m_preparedBank = std::make_shared<const AudioClipBank>(m_options.sampleRate);
            m_prepared.store(true, std::memory_order_release);
        });
        return;
    }
    Start(std::make_shared<const AudioClipBank>(m_options.sampleRate));
}

void SdlAudioBackend::Start(std::shared_ptr<const AudioClipBank> bank) {
    // The mixer has to exist before the device runs, because the callback uses m_mix without
    // checking it.
    m_mix.emplace(*m_log, std::move(bank));
    if (!OpenDevice()) {
        // Without audio hardware SDL picks ALSA, fails, and does not try further by itself.
        m_log->Warning("audio: no device (" + m_error + "); using SDL's dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenDevice();
        // The override is meant for this one attempt, so it is taken back whether or not the
        // device opened.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            m_log->Error("audio: the dummy driver failed too (" + m_error + "); no sound");
            return;
        }
    }
    m_log->Info("audio: " + m_driver + " driver, " + std::to_string(m_options.sampleRate) + " Hz");
    // SDL opens devices paused; the callback starts running from here.
    SDL_PauseAudioDevice(m_device, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The worker writes to members, and destroying a thread that is still joinable ends the
    // program.
    if (m_preparing.joinable()) m_preparing.join();
    CloseDevice();
}

bool SdlAudioBackend::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = m_options.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(m_options.bufferFrames);
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the hardware's format, and the mixer keeps its own rate.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_device == 0) {
        m_error = SDL_GetError();
        // Shuts the subsystem down again, so the next attempt initialises it afresh and picks its
        // driver by the hint then set.
        CloseDevice();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    return true;
}

void SdlAudioBackend::CloseDevice() {
    // The device goes first, which stops the callback, then the subsystem. Cleared fields make a
    // second call harmless.
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    backend->m_mix->Mixer().Mix(reinterpret_cast<float*>(stream), frames, kChannels);
}

void SdlAudioBackend::Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) {
    // A joinable thread means the bank has not been taken over yet. After the join this is false,
    // so Start runs once.
    if (m_preparing.joinable() && m_prepared.load(std::memory_order_acquire)) {
        m_preparing.join();
        Start(std::move(m_preparedBank));
    }
    if (m_device == 0)
        m_fallback.Sync(sources, frame);
    else
        m_mix->Sync(sources, frame);
}

} // namespace citybus
