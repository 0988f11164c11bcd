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
    // The sources are searched for again only when the scene's components changed: a search and a
    // comparison every frame cost a step per source per frame.
    Scene& scene = GetScene();
    const bool same = m_applied && scene.ComponentsVersion() == m_foundVersion;
    if (!same) {
        const std::vector<AudioSource*> sources = scene.FindObjectsOfType<AudioSource>();
        Audios.assign(sources.begin(), sources.end());
        m_foundVersion = scene.ComponentsVersion();
    }
    const AudioSource* music = BackGroundMusic.Get();
    // Only this component mutes the sources: the same ones told the same thing need not be told again.
    if (same && m_appliedMute == isMute && m_appliedMusic == music) return;
    for (const Ref<AudioSource>& source : Audios)
        if (AudioSource* live = source.Get(); live && live != music) live->mute = isMute;
    m_applied = true;
    m_appliedMute = isMute;
    m_appliedMusic = music;
}

} // namespace citybus
