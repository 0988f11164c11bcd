#pragma once

#include "platform/sdl/SdlAudioBackend.h"

#include <optional>

namespace citybus {

class Application;

/// The game's sound, opened once the first frame is on screen with its clips made on a worker:
/// probing the sound servers and making the clips would hold the first frames back.
class DeferredSound {
public:
    /// Called after every step of the game: opens the sound after the first, then feeds it.
    void AfterStep(Application& app);

private:
    std::optional<SdlAudioBackend> m_sound;
    int m_steps = 0;
};

} // namespace citybus
