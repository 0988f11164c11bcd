#pragma once

#include "platform/KeyBindings.h"

#include <array>
#include <string>

namespace citybus {

class PreferenceStore;

enum class SpeedUnit { KilometresPerHour, MilesPerHour };

/// The player's own settings, kept as an Application slot and in the preference store under the
/// keys of SettingKeys.h. The frontends apply them every frame, so a change shows at once.
struct GameSettings {
    static constexpr int kMaxVolume = 100;
    static constexpr std::array<int, 5> kFrameCaps{0, 30, 60, 120, 144}; ///< per second; 0: no cap
    static constexpr std::array<int, 5> kRenderScales{0, 25, 50, 75,
                                                      100}; ///< percent; 0: chosen by the renderer
    static constexpr int kMinSteering = 50;                 ///< percent
    static constexpr int kMaxSteering = 200;                ///< percent
    static constexpr int kMaxDeadZone = 50;                 ///< percent of stick travel

    int musicVolume = 80;    ///< percent, 0..100
    int effectsVolume = 100; ///< percent, 0..100
    bool fullscreen = false;
    bool vsync = true;
    int frameCap = 0;              ///< one of kFrameCaps
    int renderScale = 0;           ///< one of kRenderScales
    int steeringSensitivity = 100; ///< percent of the keys' and stick's steer, 50..200
    int padDeadZone = 12;          ///< percent of stick travel, 0..50
    SpeedUnit speedUnit = SpeedUnit::KilometresPerHour;
    KeyBindings bindings;

    /// Reads every key that is present; a missing key keeps the default and an out-of-range value
    /// is brought into range, so a hand-edited store cannot break the game.
    void Load(const PreferenceStore& prefs);
    /// Writes every setting (reaching the disk at the frame's end).
    void Save(PreferenceStore& prefs) const;

    bool operator==(const GameSettings&) const = default;
};

/// A speed as the player reads it: "42 km/h" or "26 mph".
std::string SpeedText(float metresPerSecond, SpeedUnit unit);

} // namespace citybus
