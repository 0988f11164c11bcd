#pragma once

#include "platform/Input.h"

#include <array>
#include <string>
#include <string_view>

namespace citybus {

/// A physical key by its USB HID usage id (the number SDL calls a scancode): a place on the
/// keyboard, whatever the layout prints on it. 0 is no key.
using KeyCode = int;

namespace keycodes {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kA = 4;
inline constexpr KeyCode kC = 6;
inline constexpr KeyCode kD = 7;
inline constexpr KeyCode kH = 11;
inline constexpr KeyCode kR = 21;
inline constexpr KeyCode kS = 22;
inline constexpr KeyCode kW = 26;
inline constexpr KeyCode kReturn = 40;
inline constexpr KeyCode kEscape = 41;
inline constexpr KeyCode kSpace = 44;
inline constexpr KeyCode kF11 = 68;
inline constexpr KeyCode kF12 = 69;
inline constexpr KeyCode kRight = 79;
inline constexpr KeyCode kLeft = 80;
inline constexpr KeyCode kDown = 81;
inline constexpr KeyCode kUp = 82;
inline constexpr KeyCode kLimit = 512; ///< every code is below this
} // namespace keycodes

/// Which physical keys do each of the game's key actions: two per action (as arrows and WASD).
/// One key does one thing: binding a key takes it off any other action.
class KeyBindings {
public:
    static constexpr int kSlots = 2;

    /// The defaults: arrows and WASD drive, Space brakes, H horn, C camera, R resets the bus.
    KeyBindings();
    static KeyBindings Defaults() { return {}; }
    /// Nothing bound.
    static KeyBindings None();

    KeyCode Get(Key action, int slot) const;
    /// Binds `code` to the action's slot; false (nothing changed) for a reserved key (Escape, F11,
    /// F12: back, fullscreen, screenshot) or a code out of range. `kNone` clears the slot.
    bool Bind(Key action, int slot, KeyCode code);
    /// The action a key does, if any.
    bool Does(KeyCode code, Key action) const;

    static bool IsReserved(KeyCode code);
    bool operator==(const KeyBindings&) const = default;

private:
    std::array<std::array<KeyCode, kSlots>, static_cast<std::size_t>(Key::Count)> m_codes{};
};

/// A key's name as printed on a US keyboard ("W", "Up", "Space", "Left Shift"); "none" for kNone
/// and "key N" for one without a name here.
std::string KeyCodeName(KeyCode code);

/// The action's name as the player reads it ("Accelerate", "Horn").
std::string_view KeyActionName(Key action);

} // namespace citybus
