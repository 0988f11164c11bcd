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

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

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
    m_mixer = std::make_unique<AudioMixer>(m_options.sampleRate);
    if (!OpenDevice()) {
        // Without audio hardware SDL picks ALSA, fails, and does not try further by itself.
        m_log->Warning("audio: no device (" + m_error + "); using SDL's dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        const bool opened = OpenDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) {
            m_log->Error("audio: the dummy driver failed too (" + m_error + "); no sound");
            return;
        }
    }
    m_log->Info("audio: " + m_driver + " driver, " + std::to_string(m_options.sampleRate) + " Hz");
    SDL_PauseAudioDevice(m_device, 0);
}

SdlAudioBackend::~SdlAudioBackend() { CloseDevice(); }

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
        CloseDevice();
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    return true;
}

void SdlAudioBackend::CloseDevice() {
    if (m_device != 0) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(sizeof(float) * kChannels);
    backend->m_mixer->Mix(reinterpret_cast<float*>(stream), frames, kChannels);
}

void SdlAudioBackend::Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) {
    if (m_device == 0) {
        m_fallback.Sync(sources, frame);
        return;
    }
    const float master = std::clamp(frame.masterVolume, 0.0f, 1.0f);
    std::vector<Voice> next;
    next.reserve(sources.size());
    SDL_LockAudioDevice(m_device);
    for (AudioSource* source : sources) {
        auto known = std::find_if(m_voices.begin(), m_voices.end(),
                                  [source](const Voice& v) { return v.source.Get() == source; });
        const bool fresh = known == m_voices.end();
        Voice voice =
            fresh ? Voice{source, source->clip, source->StartCount(), -1, false} : std::move(*known);
        if (!fresh) m_voices.erase(known);
        const AudioClipInfo* clip = LookUpClip(*source, *m_log);
        if (fresh || voice.clip != source->clip) {
            if (voice.id >= 0) m_mixer->RemoveVoice(voice.id);
            voice = Voice{source, source->clip, source->StartCount(),
                          clip ? m_mixer->AddVoice(clip->name) : -1, false};
        } else if (voice.startCount != source->StartCount()) {
            voice.startCount = source->StartCount();
            voice.reportedEnd = false;
            m_mixer->Restart(voice.id);
        }
        if (voice.id >= 0) {
            VoiceControl control;
            const float channel =
                source->channel == AudioChannel::Music ? frame.musicVolume : frame.effectsVolume;
            control.gain = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * master * channel;
            control.pitch = source->pitch;
            control.loop = source->loop;
            control.advancing = IsAdvancing(*source, frame.globalPause);
            m_mixer->SetControl(voice.id, control);
            if (!voice.reportedEnd && m_mixer->IsFinished(voice.id)) {
                voice.reportedEnd = true;
                if (source->IsPlaying()) source->FinishedByBackend();
            }
        }
        next.push_back(std::move(voice));
    }
    // Sources no longer listed (inactive or destroyed objects) stop.
    for (const Voice& gone : m_voices)
        if (gone.id >= 0) m_mixer->RemoveVoice(gone.id);
    m_voices = std::move(next);
    SDL_UnlockAudioDevice(m_device);
}

} // namespace citybus
