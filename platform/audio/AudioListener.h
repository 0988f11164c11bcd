#pragma once

#include "platform/Application.h"

#include <algorithm>
#include <glm/vec3.hpp>

namespace citybus {

/// The process-wide audio switches.
struct AudioState {
    bool paused = false;        ///< the global pause: every source falls silent
    float volume = 1.0f;        ///< master volume 0..1
    float musicVolume = 1.0f;   ///< 0..1, sources on the music channel
    float effectsVolume = 1.0f; ///< 0..1, every other source
    bool hasListener = false;   ///< where placed sounds are heard from; set every frame by the scene
    glm::vec3 listenerPosition{0.0f};
    glm::vec3 listenerRight{1.0f, 0.0f, 0.0f}; ///< unit
};

/// The global audio pause and volumes, kept in the Application so they outlive scenes. The music
/// and sound switches mute sources on top of these volumes; a volume never unmutes anything.
class AudioListener {
public:
    static void SetPause(Application& app, bool paused) { app.Slot<AudioState>().paused = paused; }
    static bool IsPaused(Application& app) { return app.Slot<AudioState>().paused; }

    /// 0..1; out-of-range values are clamped.
    static void SetMasterVolume(Application& app, float volume) {
        app.Slot<AudioState>().volume = std::clamp(volume, 0.0f, 1.0f);
    }
    static float MasterVolume(Application& app) { return app.Slot<AudioState>().volume; }
    /// 0..1; out-of-range values are clamped.
    static void SetMusicVolume(Application& app, float volume) {
        app.Slot<AudioState>().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    }
    static float MusicVolume(Application& app) { return app.Slot<AudioState>().musicVolume; }
    /// 0..1; out-of-range values are clamped.
    static void SetEffectsVolume(Application& app, float volume) {
        app.Slot<AudioState>().effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    }
    static float EffectsVolume(Application& app) { return app.Slot<AudioState>().effectsVolume; }

    /// Where placed sounds are heard from this frame: the player's view.
    static void SetListener(Application& app, const glm::vec3& position, const glm::vec3& right) {
        AudioState& state = app.Slot<AudioState>();
        state.hasListener = true;
        state.listenerPosition = position;
        state.listenerRight = right;
    }
    static void ClearListener(Application& app) { app.Slot<AudioState>().hasListener = false; }
};

} // namespace citybus
