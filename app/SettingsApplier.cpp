/*
 * Copies values from the settings slot to the audio listener, the input and the key bindings slot,
 * scaling numbers to fractions on the way: a padDeadZone of 20 becomes 0.2.
 */
#include "app/SettingsApplier.h"

#include "platform/Application.h"
#include "platform/KeyBindings.h"
#include "platform/audio/AudioListener.h"
#include "state/GameSettings.h"

namespace citybus {

void ApplySettings(Application& app) {
    const GameSettings& settings = app.Slot<GameSettings>();
    AudioListener::SetMusicVolume(app, static_cast<float>(settings.musicVolume) / GameSettings::kMaxVolume);
    AudioListener::SetEffectsVolume(app,
                                    static_cast<float>(settings.effectsVolume) / GameSettings::kMaxVolume);
    app.GetInput().SetStickDeadZone(static_cast<float>(settings.padDeadZone) / 100.0f);
    app.Slot<KeyBindings>() = settings.bindings;
}

} // namespace citybus
