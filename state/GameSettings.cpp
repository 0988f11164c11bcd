/*
 * Moves the player's settings between GameSettings and the preference store, and formats speeds
 * for display. Load goes through small readers that leave a value untouched when its key is
 * missing and otherwise bring it into range. Save writes the same keys in the same encoding, so a
 * setting added to one must be added to the other.
 */
#include "state/GameSettings.h"

#include "platform/PreferenceStore.h"
#include "state/SettingKeys.h"

#include <algorithm>
#include <cmath>

namespace citybus {

namespace {

constexpr float kKmhPerMps = 3.6f;
constexpr float kMphPerMps = 2.236936f;

// A missing key keeps what `value` already holds, which is the default only if the settings are
// fresh. A stored volume of 250 becomes 100.
void ReadInt(const PreferenceStore& prefs, std::string_view key, int& value, int low, int high) {
    if (prefs.HasKey(key)) value = std::clamp(static_cast<int>(prefs.GetInt(key)), low, high);
}

void ReadBool(const PreferenceStore& prefs, std::string_view key, bool& value) {
    if (prefs.HasKey(key)) value = prefs.GetInt(key) != 0;
}

/// One of `choices`: the nearest to the stored value.
template <std::size_t N>
void ReadChoice(const PreferenceStore& prefs, std::string_view key, int& value,
                const std::array<int, N>& choices) {
    if (!prefs.HasKey(key)) return;
    const int stored = prefs.GetInt(key);
    // On a tie the earlier choice wins, as min_element returns the first smallest: a stored frame
    // cap of 45 is 15 away from both 30 and 60 and becomes 30. A stored 10 becomes 0, which means
    // no cap.
    value = *std::min_element(choices.begin(), choices.end(),
                              [stored](int a, int b) { return std::abs(a - stored) < std::abs(b - stored); });
}

} // namespace

void GameSettings::Load(const PreferenceStore& prefs) {
    ReadInt(prefs, keys::kMusicVolume, musicVolume, 0, kMaxVolume);
    ReadInt(prefs, keys::kEffectsVolume, effectsVolume, 0, kMaxVolume);
    ReadBool(prefs, keys::kFullscreen, fullscreen);
    ReadBool(prefs, keys::kVsync, vsync);
    ReadChoice(prefs, keys::kFrameCap, frameCap, kFrameCaps);
    ReadChoice(prefs, keys::kRenderScale, renderScale, kRenderScales);
    ReadInt(prefs, keys::kSteeringSensitivity, steeringSensitivity, kMinSteering, kMaxSteering);
    ReadInt(prefs, keys::kPadDeadZone, padDeadZone, 0, kMaxDeadZone);
    // Only 1 means miles; a stored value of any other kind falls back to kilometres.
    if (prefs.HasKey(keys::kSpeedUnit))
        speedUnit =
            prefs.GetInt(keys::kSpeedUnit) == 1 ? SpeedUnit::MilesPerHour : SpeedUnit::KilometresPerHour;
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
            const std::string key = keys::KeyBindingKey(static_cast<Key>(k), slot);
            // A reserved or unknown code is left as the default.
            if (prefs.HasKey(key)) bindings.Bind(static_cast<Key>(k), slot, prefs.GetInt(key));
        }
}

void GameSettings::Save(PreferenceStore& prefs) const {
    prefs.SetInt(keys::kMusicVolume, musicVolume);
    prefs.SetInt(keys::kEffectsVolume, effectsVolume);
    prefs.SetInt(keys::kFullscreen, fullscreen ? 1 : 0);
    prefs.SetInt(keys::kVsync, vsync ? 1 : 0);
    prefs.SetInt(keys::kFrameCap, frameCap);
    prefs.SetInt(keys::kRenderScale, renderScale);
    prefs.SetInt(keys::kSteeringSensitivity, steeringSensitivity);
    prefs.SetInt(keys::kPadDeadZone, padDeadZone);
    prefs.SetInt(keys::kSpeedUnit, speedUnit == SpeedUnit::MilesPerHour ? 1 : 0);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot)
            prefs.SetInt(keys::KeyBindingKey(static_cast<Key>(k), slot),
                         bindings.Get(static_cast<Key>(k), slot));
}

std::string SpeedText(float metresPerSecond, SpeedUnit unit) {
    const bool miles = unit == SpeedUnit::MilesPerHour;
    // The sign is dropped, so reversing at −5 m/s reads "18 km/h". 11.67 m/s gives "42 km/h" or
    // "26 mph".
    const long value = std::lround(std::abs(metresPerSecond) * (miles ? kMphPerMps : kKmhPerMps));
    return std::to_string(value) + (miles ? " mph" : " km/h");
}

} // namespace citybus
