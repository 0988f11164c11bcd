#pragma once

#include "platform/Application.h"

#include <algorithm>

namespace citybus {

/// The process-wide audio switches.
struct AudioState {
    bool paused = false;        ///< the global pause: every source falls silent
    float volume = 1.0f;        ///< master volume 0..1
    float musicVolume = 1.0f;   ///< 0..1, sources on the music channel
    float effectsVolume = 1.0f; ///< 0..1, every other source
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
};

} // namespace citybus
