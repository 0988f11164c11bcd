#pragma once

#include "platform/Input.h"
#include "platform/KeyBindings.h"

#include <string>
#include <string_view>

// The preference keys of the settings screen. They all start with kSettingsPrefix, which no key of
// PrefKeys.h does, so they can never clash with the game's own saved values.
namespace citybus::keys {

inline constexpr std::string_view kSettingsPrefix = "citybus.settings.";

inline constexpr std::string_view kMusicVolume = "citybus.settings.musicVolume";
inline constexpr std::string_view kEffectsVolume = "citybus.settings.effectsVolume";
inline constexpr std::string_view kFullscreen = "citybus.settings.fullscreen";
inline constexpr std::string_view kVsync = "citybus.settings.vsync";
inline constexpr std::string_view kFrameCap = "citybus.settings.frameCap";
inline constexpr std::string_view kRenderScale = "citybus.settings.renderScale";
inline constexpr std::string_view kSteeringSensitivity = "citybus.settings.steeringSensitivity";
inline constexpr std::string_view kPadDeadZone = "citybus.settings.padDeadZone";
inline constexpr std::string_view kSpeedUnit = "citybus.settings.speedUnit";
// Prefix only: the full key names the action and the slot, see KeyBindingKey.
inline constexpr std::string_view kKeyBinding = "citybus.settings.key.";

/// "citybus.settings.key.Horn.0": the key code bound to an action's slot (0 or 1).
inline std::string KeyBindingKey(Key action, int slot) {
    static constexpr const char* kActions[] = {"Up",    "Down", "Left",   "Right",
                                               "Brake", "Horn", "Camera", "Reset"};
    static_assert(std::size(kActions) == static_cast<std::size_t>(Key::Count), "one key name per action");
    return std::string(kKeyBinding) + kActions[static_cast<std::size_t>(action)] + "." + std::to_string(slot);
}

} // namespace citybus::keys
