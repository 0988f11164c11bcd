#include "menu/ControlsOverlay.h"

#include "platform/Application.h"
#include "state/ControlsText.h"
#include "state/GameSettings.h"

namespace citybus {

void ControlsOverlay::Update() {
    if (!List) return;
    std::string text;
    for (const ControlLine& line : ControlLines(GetApp().Slot<GameSettings>().bindings))
        text += line.what + ": " + line.keys + "\n";
    if (!text.empty()) text.pop_back();
    if (List->text != text) List->text = std::move(text);
}

} // namespace citybus
