#include "menu/ControlsOverlay.h"

#include "platform/Application.h"
#include "state/ControlsText.h"
#include "state/GameSettings.h"

#include <string_view>

namespace citybus {

namespace {
constexpr std::string_view kPad = "Pad "; // how the pad's controls are named; dropped under its heading
} // namespace

void ControlsOverlay::Update() {
    if (!List) return;
    std::string text;
    bool padSeen = false;
    for (const ControlLine& line : ControlLines(GetApp().Slot<GameSettings>().bindings)) {
        // The pad's lines under a heading of their own: one block of keys, one of buttons.
        const bool pad = line.keys.starts_with(kPad);
        if (pad && !padSeen) text += "\nGAMEPAD\n";
        padSeen = padSeen || pad;
        text += line.what + ": " + (pad ? line.keys.substr(kPad.size()) : line.keys) + "\n";
    }
    if (!text.empty()) text.pop_back();
    if (List->text != text) List->text = std::move(text);
}

} // namespace citybus
