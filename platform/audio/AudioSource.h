#pragma once

#include "platform/Component.h"

#include <string>

namespace citybus {

/// A sound on a scene object. The source is scene data: the audio backend reads its state
/// every frame and mixes what is playing; headless runs keep only the state.
class AudioSource : public ComponentOf<AudioSource> {
    CITYBUS_COMPONENT(AudioSource)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    std::string clip; ///< name of a generated clip ("menu-music", "engine", "door", …)
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1.0f;        ///< 0..1
    float pitch = 1.0f;         ///< playback rate; the engine hum follows engine speed through it
    bool music = false;         ///< follows the music volume; otherwise the effects volume
    bool spatial = false;       ///< placed at its object: panned and quieter with distance from the listener
    float minDistance = 4.0f;   ///< m; full level this close (spatial)
    float maxDistance = 120.0f; ///< m; silent this far (spatial)
    int priority = 0;           ///< when too many sounds play at once, the higher keep their voice
    float load = 0.0f;          ///< 0..1, a generated engine's throttle: louder and rougher

    void Play() {
        m_playing = true;
        m_paused = false;
        ++m_startCount;
    }
    void Stop() {
        m_playing = false;
        m_paused = false;
    }
    void Pause() {
        if (m_playing) m_paused = true;
    }
    void UnPause() { m_paused = false; }
    /// True while started and not stopped (a paused source is still playing, as on the device).
    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_paused; }
    /// Bumped on every Play, so a backend can restart a clip that is played again.
    unsigned StartCount() const { return m_startCount; }
    /// A one-shot clip that reached its end.
    void FinishedByBackend() { m_playing = false; }

    void Awake() override {
        if (playOnAwake) Play();
    }

private:
    bool m_playing = false;
    bool m_paused = false;
    unsigned m_startCount = 0;
};

} // namespace citybus
