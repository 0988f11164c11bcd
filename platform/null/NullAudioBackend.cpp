/*
 * Plays sources on paper: each `Sync` advances a position per source and notes whether it would be
 * heard. The voice list is rebuilt in source order, carrying state over from the previous list,
 * and the queries read that result until the next `Sync`. Sources are matched by address, so the
 * list must hold no null pointers.
 */
#include "platform/null/NullAudioBackend.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace citybus {

const NullAudioBackend::Voice* NullAudioBackend::Find(const AudioSource& source) const {
    for (const Voice& voice : m_voices)
        if (voice.source.Get() == &source) return &voice;
    return nullptr;
}

void NullAudioBackend::Sync(const std::vector<AudioSource*>& sources, const AudioFrame& frame) {
    std::vector<Voice> next;
    next.reserve(sources.size());
    for (AudioSource* source : sources) {
        // Sources that left the list (inactive or destroyed objects) lose their voice.
        const Voice* known = Find(*source);
        Voice voice = known ? *known : Voice{source, source->clip, source->StartCount(), 0.0, false, false};
        // A changed clip or start count means a new playback, which begins at zero and clears
        // `finished`.
        if (voice.clip != source->clip || voice.startCount != source->StartCount()) {
            voice = Voice{source, source->clip, source->StartCount(), 0.0, false, false};
        }
        const AudioClipInfo* clip = LookUpClip(*source, *m_log);
        const bool advancing = clip && !voice.finished && IsAdvancing(*source, frame.globalPause);
        if (advancing) {
            // A negative pitch counts as 0, so the position holds still and never runs backwards.
            const float pitch = std::clamp(source->pitch, 0.0f, AudioMixer::kMaxPitch);
            voice.position += static_cast<double>(frame.realDeltaSeconds) * pitch;
            // An engine has no length: it runs until stopped.
            if (clip->seconds > 0.0f && voice.position >= clip->seconds) {
                if (source->loop) {
                    // The remainder is kept, so a 2 s loop reaching 2.2 s goes on at 0.2 s, even
                    // after a step longer than the clip.
                    voice.position = std::fmod(voice.position, static_cast<double>(clip->seconds));
                } else {
                    voice.position = clip->seconds;
                    // Stays set while the clip and start count are unchanged, so the source is
                    // told only once per playback.
                    voice.finished = true;
                    source->FinishedByBackend();
                }
            }
        }
        // Worked out after advancing, so a clip that ends in this step is already silent.
        voice.heard = clip && !voice.finished && IsAudible(*source, frame.globalPause);
        next.push_back(std::move(voice));
    }
    m_voices = std::move(next);
}

bool NullAudioBackend::WouldBeHeard(const AudioSource& source) const {
    const Voice* voice = Find(source);
    return voice && voice->heard;
}

std::vector<std::string> NullAudioBackend::HeardClips() const {
    std::vector<std::string> clips;
    for (const Voice& voice : m_voices)
        if (voice.heard && voice.source) clips.push_back(voice.clip);
    return clips;
}

// Zero stands both for a source without a voice and for one at its start.
double NullAudioBackend::PositionSeconds(const AudioSource& source) const {
    const Voice* voice = Find(source);
    return voice ? voice->position : 0.0;
}

} // namespace citybus
