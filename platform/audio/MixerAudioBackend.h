#pragma once

#include "platform/Ref.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

#include <string>
#include <vector>

namespace citybus {

class Logger;

/// Turns the scene's audio sources into voices of a mixer: one voice per playing source with a
/// clip, restarted when the source is played again, panned and attenuated from the listener. Sync runs
/// on the game thread and only posts commands, so the mixer may run on an audio thread; tests and
/// the recording tool call `Mixer().Mix` themselves.
class MixerAudioBackend : public AudioBackend {
public:
    MixerAudioBackend(Logger& log, int sampleRate);
    MixerAudioBackend(Logger& log, std::shared_ptr<const AudioClipBank> bank);

    void Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) override;
    AudioMixer& Mixer() { return m_mixer; }

    /// Gain 0..1 and pan -1..1 of a sound at `position` heard from the frame's listener; a placed
    /// sound is silent when no camera ever showed the world.
    static void Place(const AudioSource& source, const glm::vec3& position, const AudioFrame& frame,
                      float& gain, float& pan);

private:
    struct Voice {
        Ref<AudioSource> source;
        std::string clip;
        unsigned startCount;
        int id; // the mixer's voice; -1 for a clip that does not exist or no free slot
        bool reportedEnd;
        float distance = -1.0f; // m from the listener at the last frame; -1 before the first
        float doppler = 1.0f;   // pitch factor from moving toward or away from the listener
    };

    /// A placed sound coming closer sounds higher, going away lower (smoothed over a few frames).
    static float Doppler(Voice& voice, const AudioSource& source, const AudioFrame& frame);

    Logger* m_log;
    AudioMixer m_mixer;
    std::vector<Voice> m_voices;
    std::vector<Voice> m_next; // kept to reuse its storage
    float m_musicVolume = -1.0f;
    float m_effectsVolume = -1.0f;
    bool m_reportedFull = false;
    AudioFrame m_listener; // the last frame that had a listener
};

} // namespace citybus
