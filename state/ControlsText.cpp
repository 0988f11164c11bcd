#include "state/ControlsText.h"

namespace citybus {

namespace {

std::string Keys(const KeyBindings& bindings, Key action) {
    std::string text;
    for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
        const KeyCode code = bindings.Get(action, slot);
        if (code == keycodes::kNone) continue;
        text += (text.empty() ? "" : " / ") + KeyCodeName(code);
    }
    return text.empty() ? "(not bound)" : text;
}

std::string Row(const std::string& keys, const std::string& what) {
    constexpr std::size_t kColumn = 22;
    return "  " + keys + std::string(keys.size() < kColumn ? kColumn - keys.size() : 1, ' ') + what + "\n";
}

} // namespace

std::string ControlsText(const KeyBindings& bindings) {
    std::string text = "CONTROLS (keys can be changed in Settings)\n";
    for (Key action : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Brake, Key::Horn, Key::Camera})
        text += Row(Keys(bindings, action), std::string(KeyActionName(action)));
    text += Row("Escape", "pause while driving; back in menus");
    text += Row("Arrows, Enter", "move through menus and press the highlighted button");
    text += Row("F11", "fullscreen on or off");
    text += Row("F12", "screenshot");
    text += Row("Mouse, touch", "press buttons; the on-screen pedals and wheel drive");
    text += Row("Pad: left stick", "steer; moves through menus");
    text += Row("Pad: triggers", "right accelerates, left brakes");
    text += Row("Pad: A / B", "press / back (D-pad moves through menus)");
    return text;
}

} // namespace citybus
