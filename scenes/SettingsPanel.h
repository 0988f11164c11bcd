#pragma once

namespace citybus {

class Button;
class GameObject;
class SettingsScreen;
class UiBuilder;

/// Fills a full-screen settings panel: the settings on the left, the key bindings on the right,
/// a hint line and "RESTORE DEFAULTS"; returns the screen (on the panel) and its BACK button,
/// which the caller binds to its own way back.
struct SettingsPanelParts {
    SettingsScreen* screen;
    Button* back;
};
SettingsPanelParts BuildSettingsPanel(UiBuilder& ui, GameObject& panel);

} // namespace citybus
