/*
 * Keeps a table from each game action to up to two physical key codes, and turns codes and actions
 * into display text. The constructor fills the table with defaults, Bind edits it, and Get and
 * Does read it. Bind holds the central rule: a real code sits in at most one cell of the whole
 * table. The two name functions use no object state.
 */
#include "platform/KeyBindings.h"

#include <utility>

namespace citybus {

namespace {

// Key::Count would land one past the last row, so Get, Bind and Does reject it before indexing.
std::size_t Index(Key action) { return static_cast<std::size_t>(action); }

// Holds the names that KeyCodeName cannot compute from a range of codes; it is searched linearly,
// so order does not matter.
constexpr std::pair<KeyCode, const char*> kNames[] = {
    {40, "Enter"},
    {42, "Backspace"},
    {43, "Tab"},
    {44, "Space"},
    {45, "-"},
    {46, "="},
    {47, "["},
    {48, "]"},
    {49, "\\"},
    {51, ";"},
    {52, "'"},
    {53, "`"},
    {54, ","},
    {55, "."},
    {56, "/"},
    {57, "Caps Lock"},
    {73, "Insert"},
    {74, "Home"},
    {75, "Page Up"},
    {76, "Delete"},
    {77, "End"},
    {78, "Page Down"},
    {79, "Right"},
    {80, "Left"},
    {81, "Down"},
    {82, "Up"},
    {84, "Keypad /"},
    {85, "Keypad *"},
    {86, "Keypad -"},
    {87, "Keypad +"},
    {88, "Keypad Enter"},
    {99, "Keypad ."},
    {224, "Left Ctrl"},
    {225, "Left Shift"},
    {226, "Left Alt"},
    {228, "Right Ctrl"},
    {229, "Right Shift"},
    {230, "Right Alt"},
};

} // namespace

KeyBindings::KeyBindings() {
    using namespace keycodes;
    m_codes[Index(Key::Up)] = {kUp, kW};
    m_codes[Index(Key::Down)] = {kDown, kS};
    m_codes[Index(Key::Left)] = {kLeft, kA};
    m_codes[Index(Key::Right)] = {kRight, kD};
    m_codes[Index(Key::Brake)] = {kSpace, kNone};
    m_codes[Index(Key::Horn)] = {kH, kNone};
    m_codes[Index(Key::Camera)] = {kC, kNone};
    m_codes[Index(Key::Reset)] = {kR, kNone};
}

KeyBindings KeyBindings::None() {
    // Construction fills in the defaults, so each slot has to be emptied afterwards.
    KeyBindings bindings;
    for (auto& codes : bindings.m_codes)
        codes.fill(keycodes::kNone);
    return bindings;
}

KeyCode KeyBindings::Get(Key action, int slot) const {
    if (action == Key::Count || slot < 0 || slot >= kSlots) return keycodes::kNone;
    return m_codes[Index(action)][static_cast<std::size_t>(slot)];
}

bool KeyBindings::IsReserved(KeyCode code) {
    return code == keycodes::kEscape || code == keycodes::kF11 || code == keycodes::kF12;
}

bool KeyBindings::Bind(Key action, int slot, KeyCode code) {
    if (action == Key::Count || slot < 0 || slot >= kSlots) return false;
    if (code < 0 || code >= keycodes::kLimit || IsReserved(code)) return false;
    // Takes the code out of its old cell before storing it. Binding W to Horn slot 0 empties Up
    // slot 1 and replaces H. kNone skips this because many slots may be empty at once.
    if (code != keycodes::kNone)
        for (auto& codes : m_codes)
            for (KeyCode& bound : codes)
                if (bound == code) bound = keycodes::kNone;
    m_codes[Index(action)][static_cast<std::size_t>(slot)] = code;
    return true;
}

bool KeyBindings::Does(KeyCode code, Key action) const {
    // Empty slots hold kNone, so without this check "no key" would match Brake's unused second
    // slot.
    if (code == keycodes::kNone || action == Key::Count) return false;
    for (KeyCode bound : m_codes[Index(action)])
        if (bound == code) return true;
    return false;
}

std::string KeyCodeName(KeyCode code) {
    if (code == keycodes::kNone) return "none";
    // Letters are consecutive: 26 gives 'A' + 22, "W".
    if (code >= 4 && code <= 29) return std::string(1, static_cast<char>('A' + (code - 4)));
    // 30 to 38 are the digits 1 to 9; zero follows at 39, so it cannot share this arithmetic.
    if (code >= 30 && code <= 38) return std::string(1, static_cast<char>('1' + (code - 30)));
    if (code == 39) return "0";
    if (code >= 58 && code <= 69) return "F" + std::to_string(code - 57);
    if (code >= 89 && code <= 97) return "Keypad " + std::to_string(code - 88);
    if (code == 98) return "Keypad 0";
    for (const auto& [known, name] : kNames)
        if (known == code) return name;
    return "key " + std::to_string(code);
}

std::string_view KeyActionName(Key action) {
    switch (action) {
    case Key::Up: return "Accelerate";
    case Key::Down: return "Reverse / brake";
    case Key::Left: return "Steer left";
    case Key::Right: return "Steer right";
    case Key::Brake: return "Brake";
    case Key::Horn: return "Horn";
    case Key::Camera: return "Camera";
    case Key::Reset: return "Reset bus";
    case Key::Count: break;
    }
    return "";
}

} // namespace citybus
