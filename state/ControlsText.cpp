/*
 * Turns the key bindings into a list of controls, and that list into aligned text. The rebindable
 * actions come first and follow the bindings; the lines after them are fixed text and must be kept
 * in step by hand. ControlsText formats whatever ControlLines returns, so a new control is added
 * in one place.
 */
#include "state/ControlsText.h"

namespace citybus {

namespace {

std::string Keys(const KeyBindings& bindings, Key action) {
    std::string text;
    for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
        const KeyCode code = bindings.Get(action, slot);
        // Empty slots are skipped before the separator is added, so a key in the second slot alone
        // shows without a leading " / ".
        if (code == keycodes::kNone) continue;
        text += (text.empty() ? "" : " / ") + KeyCodeName(code);
    }
    return text.empty() ? "(not bound)" : text;
}

} // namespace

std::vector<ControlLine> ControlLines(const KeyBindings& bindings) {
    std::vector<ControlLine> lines;
    for (Key action :
         {Key::Up, Key::Down, Key::Left, Key::Right, Key::Brake, Key::Horn, Key::Camera, Key::Reset})
        lines.push_back({Keys(bindings, action), std::string(KeyActionName(action))});
    lines.push_back({"Escape", "Pause; back in menus"});
    lines.push_back({"Arrows, Enter", "Move through menus, press"});
    lines.push_back({"F11", "Fullscreen"});
    lines.push_back({"F12", "Screenshot"});
    lines.push_back({"Pad left stick", "Steer; move through menus"});
    lines.push_back({"Pad triggers", "Accelerate (right), brake (left)"});
    lines.push_back({"Pad Y / X / LB", "Camera / horn / reset bus"});
    lines.push_back({"Pad Start", "Pause"});
    lines.push_back({"Pad A / B", "Press / back in menus; B holds the bus"});
    lines.push_back({"Enter, Pad A", "Close a full-screen ad"});
    return lines;
}

std::string ControlsText(const KeyBindings& bindings) {
    constexpr std::size_t kColumn = 20;
    std::string text = "CONTROLS (keys can be changed in Settings)\n";
    // "Escape" has 6 characters and gets 14 spaces. Keys of 20 or more get a single one; without
    // that test the unsigned subtraction would wrap to a huge count.
    for (const ControlLine& line : ControlLines(bindings))
        text += "  " + line.keys +
                std::string(line.keys.size() < kColumn ? kColumn - line.keys.size() : 1, ' ') + line.what +
                "\n";
    return text;
}

} // namespace citybus
