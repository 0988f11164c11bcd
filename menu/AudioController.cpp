#include "menu/AudioController.h"

#include "platform/Application.h"
#include "platform/Scene.h"
#include "state/PrefKeys.h"

namespace citybus {

void AudioController::checkAudio() {
    const PreferenceStore& prefs = GetPrefs();
    const bool running = GetApp().GetTime().GetTimeScale() == 1.0f;
    if (BackGroundMusic) BackGroundMusic->mute = !(prefs.GetInt(keys::kIsMusicAudio) == 1 && running);
    SetVolumeMute(!(prefs.GetInt(keys::kIsSoundAudio) == 1 && running));
}

void AudioController::SetVolumeMute(bool isMute) {
    const std::vector<AudioSource*> sources = GetScene().FindObjectsOfType<AudioSource>();
    // The list is kept while the scene's sources stay the same: rebuilding it every frame cost a
    // handle per source per frame.
    bool same = Audios.size() == sources.size();
    for (std::size_t i = 0; same && i < sources.size(); ++i)
        same = Audios[i].Get() == sources[i];
    if (!same) Audios.assign(sources.begin(), sources.end());
    const AudioSource* music = BackGroundMusic.Get();
    // Only this component mutes the sources: the same ones told the same thing need not be told again.
    if (same && m_applied && m_appliedMute == isMute && m_appliedMusic == music) return;
    for (AudioSource* source : sources)
        if (source != music) source->mute = isMute;
    m_applied = true;
    m_appliedMute = isMute;
    m_appliedMusic = music;
}

} // namespace citybus
