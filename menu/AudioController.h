#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/audio/AudioSource.h"

#include <cstdint>
#include <vector>

namespace citybus {

/// Applies the stored music and sound switches to its scene's audio sources every frame. Any time
/// scale other than 1 (a dialog or a frozen game) mutes everything.
class AudioController : public ComponentOf<AudioController> {
    CITYBUS_COMPONENT(AudioController)
public:
    // Scene contract.
    Ref<AudioSource> BackGroundMusic; ///< follows the music switch; none in a scene without music

    // Run-time state.
    std::vector<Ref<AudioSource>> Audios; ///< the sources found at the last check

    void Start() override { checkAudio(); }
    void Update() override { checkAudio(); }

    void checkAudio();
    /// Mutes or unmutes every source on an active object except the music.
    void SetVolumeMute(bool isMute);

private:
    // What the last call told `Audios`.
    std::uint64_t m_foundVersion = 0; // the scene's components version `Audios` was found at
    bool m_applied = false;
    bool m_appliedMute = false;
    const AudioSource* m_appliedMusic = nullptr;
};

} // namespace citybus
