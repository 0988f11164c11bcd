/*
 * Gathers the global audio state, the listener and the scene's sources into one call to the
 * derived backend's Sync, and gives that backend shared rules for which sources run, which are
 * heard and which clip they name.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/Application.h"
#include "platform/Logger.h"
#include "platform/Scene.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace citybus {

void AudioBackend::Update(Application& app) {
    const AudioState& state = app.Slot<AudioState>();
    AudioFrame frame;
    frame.globalPause = state.paused;
    frame.masterVolume = state.volume;
    frame.musicVolume = state.musicVolume;
    frame.effectsVolume = state.effectsVolume;
    // Unscaled, so slowing or stopping game time does not slow the sound.
    frame.realDeltaSeconds = app.GetTime().GetUnscaledDeltaTime();
    frame.hasListener = state.hasListener;
    frame.listenerPosition = state.listenerPosition;
    frame.listenerRight = state.listenerRight;
    Sync(app.GetScene().FindObjectsOfType<AudioSource>(), frame);
}

bool AudioBackend::IsAdvancing(const AudioSource& source, bool globalPause) {
    // Mute is left out on purpose: a muted source keeps its place in the clip and is heard further
    // on when unmuted.
    return source.IsPlaying() && !source.IsPaused() && source.IsEnabled() && !globalPause;
}

bool AudioBackend::IsAudible(const AudioSource& source, bool globalPause) {
    return IsAdvancing(source, globalPause) && !source.mute;
}

const AudioClipInfo* AudioBackend::LookUpClip(const AudioSource& source, Logger& log) {
    // An empty name means no clip was chosen, which is not reported as an error.
    if (source.clip.empty()) return nullptr;
    if (const AudioClipInfo* clip = AudioClipLibrary::Find(source.clip)) return clip;
    // Sources are looked up repeatedly, so each unknown name is remembered to keep the log from
    // filling; a second source with the same bad name is not logged.
    if (std::find(m_reportedClips.begin(), m_reportedClips.end(), source.clip) == m_reportedClips.end()) {
        m_reportedClips.push_back(source.clip);
        log.Error("audio: no clip \"" + source.clip + "\" (AudioSource on " + source.GetGameObject().Path() +
                  ")");
    }
    return nullptr;
}

} // namespace citybus
