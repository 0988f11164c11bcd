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
    Audios.clear();
    for (AudioSource* source : GetScene().FindObjectsOfType<AudioSource>()) {
        Audios.emplace_back(source);
        if (BackGroundMusic != source) source->mute = isMute;
    }
}

} // namespace citybus
