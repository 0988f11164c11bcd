#include "menu/ControlsOverlay.h"

#include "platform/Application.h"
#include "state/ControlsText.h"
#include "state/GameSettings.h"

namespace citybus {

void ControlsOverlay::Update() {
    if (!List) return;
    std::string text;
    bool padSeen = false;
    for (const ControlLine& line : ControlLines(GetApp().Slot<GameSettings>().bindings)) {
        // The pad's lines under a heading of their own: one block of keys, one of buttons.
        const bool pad = line.keys.starts_with("Pad");
        if (pad && !padSeen) text += "\nGAMEPAD\n";
        padSeen = padSeen || pad;
        text += line.what + ": " + (pad ? line.keys.substr(4) : line.keys) + "\n";
    }
    if (!text.empty()) text.pop_back();
    if (List->text != text) List->text = std::move(text);
}

} // namespace citybus
