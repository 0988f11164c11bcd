/*
 * Opens the audio backend on the second call and updates it from that call on.
 */
#include "app/DeferredSound.h"

#include "platform/Application.h"

namespace citybus {

void DeferredSound::AfterStep(Application& app) {
    if (!m_sound && ++m_steps > 1) {
        m_sound.emplace(app.GetLog(), SdlAudioOptions{48000, 1024, true});
        app.SetSoundHeard(true);
    }
    if (m_sound) m_sound->Update(app);
}

} // namespace citybus
