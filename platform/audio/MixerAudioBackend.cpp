#include "platform/audio/MixerAudioBackend.h"

#include "platform/GameObject.h"
#include "platform/Logger.h"
#include "platform/Transform.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

MixerAudioBackend::MixerAudioBackend(Logger& log, int sampleRate) : m_log(&log), m_mixer(sampleRate) {}

MixerAudioBackend::MixerAudioBackend(Logger& log, std::shared_ptr<const AudioClipBank> bank)
    : m_log(&log), m_mixer(std::move(bank)) {}

void MixerAudioBackend::Place(const AudioSource& source, const glm::vec3& position, const AudioFrame& frame,
                              float& gain, float& pan) {
    gain = 1.0f;
    pan = 0.0f;
    if (!source.spatial) return;
    if (!frame.hasListener) {
        gain = 0.0f; // nobody to hear it from: the world is out of view
        return;
    }
    const glm::vec3 offset = position - frame.listenerPosition;
    const float distance = glm::length(offset);
    const float near = std::max(source.minDistance, 0.1f);
    const float far = std::max(source.maxDistance, near + 0.1f);
    // Inverse distance past the near radius, eased to silence over the last quarter of the range.
    const float inverse = near / std::max(distance, near);
    const float edge = std::clamp((far - distance) / (0.25f * (far - near)), 0.0f, 1.0f);
    gain = inverse * edge * edge * (3.0f - 2.0f * edge);
    if (distance > 1e-3f) {
        // Close sounds spread over both ears; from a few metres on they take their side.
        const float side = glm::dot(offset / distance, frame.listenerRight);
        pan = side * std::min(distance / near, 1.0f);
    }
}

float MixerAudioBackend::Doppler(Voice& voice, const AudioSource& source, const AudioFrame& frame) {
    if (!source.spatial || !frame.hasListener) return 1.0f;
    constexpr float kSpeedOfSound = 343.0f; ///< m/s
    constexpr float kJump = 15.0f;          ///< m in one frame: a cut or a teleport, not motion
    const float distance = glm::length(source.GetTransform().GetPosition() - frame.listenerPosition);
    const float before = voice.distance;
    voice.distance = distance;
    const float seconds = frame.realDeltaSeconds;
    if (before < 0.0f || seconds <= 0.0f || std::abs(distance - before) > kJump) return voice.doppler;
    const float closing = (before - distance) / seconds; // m/s toward the listener
    const float target =
        std::clamp(kSpeedOfSound / (kSpeedOfSound - std::clamp(closing, -60.0f, 60.0f)), 0.85f, 1.18f);
    voice.doppler += (target - voice.doppler) * std::min(seconds / 0.1f, 1.0f);
    return voice.doppler;
}

void MixerAudioBackend::Sync(const std::vector<AudioSource*>& sources, const AudioFrame& given) {
    // Between two views (a cut to a camera not yet on) the world is heard from where it was seen.
    AudioFrame frame = given;
    if (frame.hasListener) {
        m_listener = frame;
    } else if (m_listener.hasListener) {
        frame.hasListener = true;
        frame.listenerPosition = m_listener.listenerPosition;
        frame.listenerRight = m_listener.listenerRight;
    }
    const float master = std::clamp(frame.masterVolume, 0.0f, 1.0f);
    if (frame.musicVolume != m_musicVolume) {
        m_musicVolume = frame.musicVolume;
        m_mixer.SetChannelVolume(AudioChannel::Music, m_musicVolume);
    }
    if (frame.effectsVolume != m_effectsVolume) {
        m_effectsVolume = frame.effectsVolume;
        m_mixer.SetChannelVolume(AudioChannel::Effects, m_effectsVolume);
    }
    m_next.clear();
    for (AudioSource* source : sources) {
        auto known = std::find_if(m_voices.begin(), m_voices.end(),
                                  [source](const Voice& v) { return v.source.Get() == source; });
        const bool fresh = known == m_voices.end();
        Voice voice =
            fresh ? Voice{source, source->clip, source->StartCount(), -1, false} : std::move(*known);
        if (!fresh) known->id = -1; // moved: the leftovers below are the sources that left
        const AudioClipInfo* clip = LookUpClip(*source, *m_log);
        if (fresh || voice.clip != source->clip) {
            if (voice.id >= 0) m_mixer.RemoveVoice(voice.id);
            voice = Voice{source, source->clip, source->StartCount(), -1, false};
        }
        if (!clip || !source->IsPlaying()) {
            // Only sounds that play hold a voice: a scene may carry far more sources than slots.
            if (voice.id >= 0) m_mixer.RemoveVoice(voice.id);
            voice.id = -1;
            voice.startCount = source->StartCount();
        } else if (voice.id < 0) {
            voice.id = m_mixer.AddVoice(clip->name);
            voice.startCount = source->StartCount();
            voice.reportedEnd = false;
            if (voice.id < 0 && !m_reportedFull) {
                m_reportedFull = true;
                m_log->Warning("audio: more than " + std::to_string(AudioMixer::kVoiceSlots) +
                               " sounds at once; the rest stay silent");
            }
        } else if (voice.startCount != source->StartCount()) {
            // Played again while sounding: the old play fades out under the new one, no click.
            voice.startCount = source->StartCount();
            voice.reportedEnd = false;
            m_mixer.RemoveVoice(voice.id);
            voice.id = m_mixer.AddVoice(clip->name);
        }
        if (voice.id >= 0) {
            float place = 1.0f;
            VoiceControl control;
            Place(*source, source->GetTransform().GetPosition(), frame, place, control.pan);
            control.gain = source->mute ? 0.0f : std::clamp(source->volume, 0.0f, 1.0f) * master * place;
            control.pitch = source->pitch * Doppler(voice, *source, frame);
            control.loop = source->loop;
            control.advancing = IsAdvancing(*source, frame.globalPause);
            control.load = source->load;
            control.channel = source->music ? AudioChannel::Music : AudioChannel::Effects;
            control.priority = source->priority;
            m_mixer.SetControl(voice.id, control);
            if (!voice.reportedEnd && m_mixer.IsFinished(voice.id)) {
                voice.reportedEnd = true;
                if (source->IsPlaying()) source->FinishedByBackend();
            }
        }
        m_next.push_back(std::move(voice));
    }
    // Sources no longer listed (inactive or destroyed objects) stop.
    for (const Voice& gone : m_voices)
        if (gone.id >= 0) m_mixer.RemoveVoice(gone.id);
    std::swap(m_voices, m_next);
}

} // namespace citybus
