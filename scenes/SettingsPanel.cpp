/*
 * Builds the settings screen as two columns of rows, one row per setting and one per key action.
 * The SettingsScreen goes on the panel first, because later buttons are bound to its operations by
 * name, with an index as argument. Value and key labels are collected in the same index order as
 * those arguments. BACK stays unbound and is handed to the caller.
 */
#include "scenes/SettingsPanel.h"

#include "menu/SettingsScreen.h"
#include "platform/GameObject.h"
#include "platform/KeyBindings.h"
#include "platform/widgets/Button.h"
#include "scenes/UiBuilder.h"

#include <string>

namespace citybus {

namespace {

const glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
const glm::vec4 kDim{0.05f, 0.08f, 0.12f, 0.85f};
constexpr float kRowHeight = 52.0f; ///< px between rows
constexpr float kTopRow = 565.0f;   ///< px, centre of the first row (the ad banner sits above 670)

} // namespace

SettingsPanelParts BuildSettingsPanel(UiBuilder& ui, GameObject& panel) {
    Transform* p = &panel.GetTransform();
    SettingsScreen& screen = panel.AddComponent<SettingsScreen>();
    ui.Label("Title", p, {640, 636}, {500, 44}, "SETTINGS", 36.0f, kGold);

    GameObject& general = ui.Panel("General", p, {330, 345}, {560, 500}, "panel", kDim);
    for (int row = 0; row < SettingsScreen::kRows; ++row) {
        // Row 0 is centred at 565 and row 1 at 513, so 46 px rows leave a 6 px gap. The panel ends
        // at 95, which leaves room for nine rows.
        const float y = kTopRow - kRowHeight * static_cast<float>(row);
        const std::string name = "Row" + std::to_string(row);
        GameObject& line =
            ui.Panel(name, &general.GetTransform(), {330, y}, {540, 46}, "row", glm::vec4(1, 1, 1, 0.08f));
        Transform* l = &line.GetTransform();
        ui.Label("Name", l, {190, y}, {250, 44},
                 SettingsScreen::RowName(static_cast<SettingsScreen::Row>(row)), 22.0f);
        ui.MakeButton("Less", l, {365, y}, {46, 40}, "<", screen, "Decrease", row);
        screen.Values.emplace_back(&ui.Label("Value", l, {470, y}, {150, 44}, "", 22.0f, kGold));
        ui.MakeButton("More", l, {575, y}, {46, 40}, ">", screen, "Increase", row);
    }

    GameObject& keys = ui.Panel("Keys", p, {950, 345}, {600, 500}, "panel", kDim);
    ui.Label("Heading", &keys.GetTransform(), {950, kTopRow}, {560, 44}, "KEYS: press one to change it",
             22.0f, kGold);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        // The heading takes the first row, so keys start one step lower. An eighth key would end
        // at 126, just above the hint's top at 125; a ninth would run into the hint.
        const float y = kTopRow - kRowHeight * static_cast<float>(k + 1);
        const std::string name = "Key" + std::to_string(k);
        GameObject& line =
            ui.Panel(name, &keys.GetTransform(), {950, y}, {580, 46}, "row", glm::vec4(1, 1, 1, 0.08f));
        Transform* l = &line.GetTransform();
        ui.Label("Action", l, {770, y}, {200, 44}, std::string(KeyActionName(static_cast<Key>(k))), 22.0f);
        for (int slot = 0; slot < KeyBindings::kSlots; ++slot) {
            // Flattens action and slot into one number: with two slots, action 3, slot 1 gives 3 *
            // 2 + 1 = 7.
            const int index = k * KeyBindings::kSlots + slot;
            Button& button = ui.MakeButton("Slot" + std::to_string(slot), l,
                                           {950.0f + 160.0f * static_cast<float>(slot), y}, {150, 40}, "-",
                                           screen, "Rebind", index);
            // Child 0 is the caption, which MakeButton adds only when the text is not empty, so
            // the placeholder dash is needed.
            screen.KeyLabels.emplace_back(
                button.GetGameObject().GetTransform().GetChild(0).GetGameObject().GetComponent<Text>());
        }
    }
    // Below the last key's row, inside the panel.
    screen.Hint = &ui.Label("Hint", &keys.GetTransform(), {950, 110}, {580, 30}, "", 18.0f);

    Button& back = ui.MakeButton("Back", p, {330, 52}, {220, 56}, "BACK");
    ui.MakeButton("Defaults", p, {950, 52}, {320, 56}, "RESTORE DEFAULTS", screen, "RestoreDefaults");
    return {&screen, &back};
}

} // namespace citybus
