#pragma once

#include "platform/Application.h"

namespace citybus {

/// The process-wide audio switches.
struct AudioState {
    bool paused = false;        ///< the global pause: every source falls silent
    float volume = 1.0f;        ///< master volume 0..1
    float musicVolume = 1.0f;   ///< 0..1, on sources marked as music
    float effectsVolume = 1.0f; ///< 0..1, on every other source
};

/// The global audio pause, kept in the Application so it outlives scenes.
class AudioListener {
public:
    static void SetPause(Application& app, bool paused) { app.Slot<AudioState>().paused = paused; }
    static bool IsPaused(Application& app) { return app.Slot<AudioState>().paused; }
};

} // namespace citybus
