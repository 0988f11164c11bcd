/*
 * Steps, rebinds and displays the values held in the shared GameSettings slot. Buttons reach the
 * handlers by name through the invoke table; a handler changes the slot and then saves it, while
 * Update rewrites the value and key captions from the slot, so no handler has to touch them. A
 * rebind lasts over several frames: Rebind marks the binding and suspends menu navigation, Update
 * waits for a key, and the suspension is lifted in the Update after the wait ends. Disabling the
 * screen ends a wait at once.
 */
#include "menu/SettingsScreen.h"

#include "menu/MenuNavigator.h"
#include "platform/Application.h"
#include "platform/KeyBindings.h"
#include "state/GameSettings.h"

#include <algorithm>

namespace citybus {

namespace {

using Of = InvokableOf<SettingsScreen>;

constexpr int kVolumeStep = 10;   ///< percent
constexpr int kSteeringStep = 10; ///< percent
constexpr int kDeadZoneStep = 2;  ///< percent

std::string Percent(int value) { return std::to_string(value) + " %"; }
std::string OnOff(bool on) { return on ? "On" : "Off"; }

/// The next (or previous) of a list of choices, staying at the ends.
template <std::size_t N> int Next(const std::array<int, N>& choices, int value, int direction) {
    const auto at = std::find(choices.begin(), choices.end(), value);
    // A value that is not in the list counts as the first choice, so a step up from it gives the
    // second entry and a step down the first.
    const int index = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
    // With four choices, index 3 and direction 1 give 4, which is clamped back to 3; the list does
    // not wrap round.
    return choices[static_cast<std::size_t>(std::clamp(index + direction, 0, static_cast<int>(N) - 1))];
}

std::string ValueText(const GameSettings& settings, SettingsScreen::Row row) {
    switch (row) {
    case SettingsScreen::kMusic: return Percent(settings.musicVolume);
    case SettingsScreen::kEffects: return Percent(settings.effectsVolume);
    case SettingsScreen::kFullscreen: return OnOff(settings.fullscreen);
    case SettingsScreen::kVsync: return OnOff(settings.vsync);
    // Zero or less is shown as a word, not a number: "Off" for the cap here and "Auto" for the
    // render scale below.
    case SettingsScreen::kFrameCap:
        return settings.frameCap > 0 ? std::to_string(settings.frameCap) + " fps" : "Off";
    case SettingsScreen::kRenderScale:
        return settings.renderScale > 0 ? Percent(settings.renderScale) : "Auto";
    case SettingsScreen::kSteering: return Percent(settings.steeringSensitivity);
    case SettingsScreen::kDeadZone: return Percent(settings.padDeadZone);
    case SettingsScreen::kUnits: return settings.speedUnit == SpeedUnit::MilesPerHour ? "mph" : "km/h";
    // The number of rows, not a row itself. Naming it instead of using a default lets a compiler
    // warn when a new row has no text here.
    case SettingsScreen::kRows: break;
    }
    return "";
}

} // namespace

const InvokeTable& SettingsScreen::Invokables() const {
    // Static, so the table is built on the first call and shared by later ones, and the returned
    // reference stays valid.
    static const InvokeTable table{Of::Of("Decrease", &SettingsScreen::Decrease),
                                   Of::Of("Increase", &SettingsScreen::Increase),
                                   Of::Of("Rebind", &SettingsScreen::Rebind),
                                   Of::Of("RestoreDefaults", &SettingsScreen::RestoreDefaults)};
    return table;
}

std::string SettingsScreen::RowName(Row row) {
    switch (row) {
    case kMusic: return "Music volume";
    case kEffects: return "Effects volume";
    case kFullscreen: return "Fullscreen";
    case kVsync: return "Vsync";
    case kFrameCap: return "Frame cap";
    case kRenderScale: return "3D resolution";
    case kSteering: return "Steering sensitivity";
    case kDeadZone: return "Pad dead zone";
    case kUnits: return "Speed in";
    case kRows: break;
    }
    return "";
}

void SettingsScreen::Decrease(int row) { Step(row, -1); }
void SettingsScreen::Increase(int row) { Step(row, 1); }

// Numbers move by their step and are clamped, list settings go through Next, and two-way settings
// flip whatever the direction, so Decrease and Increase do the same to them. A row outside the
// cases returns before Changed, so nothing is saved.
void SettingsScreen::Step(int row, int direction) {
    GameSettings& s = GetApp().Slot<GameSettings>();
    switch (row) {
    case kMusic:
        // A volume of 5 stepped down gives -5, clamped to 0; the next step up then gives 10, not
        // 5.
        s.musicVolume = std::clamp(s.musicVolume + direction * kVolumeStep, 0, GameSettings::kMaxVolume);
        break;
    case kEffects:
        s.effectsVolume = std::clamp(s.effectsVolume + direction * kVolumeStep, 0, GameSettings::kMaxVolume);
        break;
    case kFullscreen: s.fullscreen = !s.fullscreen; break;
    case kVsync: s.vsync = !s.vsync; break;
    case kFrameCap: s.frameCap = Next(GameSettings::kFrameCaps, s.frameCap, direction); break;
    case kRenderScale: s.renderScale = Next(GameSettings::kRenderScales, s.renderScale, direction); break;
    case kSteering:
        s.steeringSensitivity = std::clamp(s.steeringSensitivity + direction * kSteeringStep,
                                           GameSettings::kMinSteering, GameSettings::kMaxSteering);
        break;
    case kDeadZone:
        s.padDeadZone = std::clamp(s.padDeadZone + direction * kDeadZoneStep, 0, GameSettings::kMaxDeadZone);
        break;
    case kUnits:
        s.speedUnit =
            s.speedUnit == SpeedUnit::MilesPerHour ? SpeedUnit::KilometresPerHour : SpeedUnit::MilesPerHour;
        break;
    default: return;
    }
    Changed();
}

// Only starts the wait; Update does the binding. An index outside the bindings is ignored, and a
// call during a wait moves the wait to the new binding while the earlier one keeps its key.
void SettingsScreen::Rebind(int index) {
    if (index < 0 || index >= static_cast<int>(Key::Count) * KeyBindings::kSlots) return;
    capturing = index;
    GetApp().Slot<MenuNavigation>().suspended = true;
    // A wait that has just ended may still have its release pending. Left set, it would make the
    // next Update lift the suspension while this new wait is running.
    m_releaseNavigation = false;
    if (Hint)
        Hint->text = "Press a key for " +
                     std::string(KeyActionName(static_cast<Key>(index / KeyBindings::kSlots))) +
                     " (Escape cancels)";
}

void SettingsScreen::RestoreDefaults() {
    // Ends a wait first, so that the next key pressed is not bound over the defaults. The
    // assignment below resets the keys too, as the bindings are part of GameSettings.
    StopCapture();
    GetApp().Slot<GameSettings>() = GameSettings{};
    if (Hint) Hint->text = "Every setting and key is back to its default.";
    Changed();
}

void SettingsScreen::Changed() { GetApp().Slot<GameSettings>().Save(GetPrefs()); }

void SettingsScreen::StopCapture() {
    // Without a wait there is nothing to release, so the navigation flag is left as it is.
    if (capturing < 0) return;
    capturing = -1;
    // The key that ended the wait must not also move the menu focus this frame.
    m_releaseNavigation = true;
}

// Lifts the suspension directly instead of leaving it to the next Update, which a disabled screen
// may not get; otherwise closing the screen during a wait would leave the menu keys dead.
void SettingsScreen::OnDisable() {
    capturing = -1;
    GetApp().Slot<MenuNavigation>().suspended = false;
    m_releaseNavigation = false;
}

void SettingsScreen::Update() {
    // Stands ahead of the key handling, so a wait that ends further down in this Update is
    // released only in the next one.
    if (m_releaseNavigation) {
        GetApp().Slot<MenuNavigation>().suspended = false;
        m_releaseNavigation = false;
    }
    GameSettings& settings = GetApp().Slot<GameSettings>();
    const Input& input = GetApp().GetInput();
    // Before the wait for a key is looked at: the Escape that cancels a wait does not also leave.
    if (capturing < 0 && input.GetBackKeyDown() && BackByKey)
        GetApp().QueueButtonPress(BackByKey->GetGameObject().Path());
    if (capturing >= 0) {
        const int code = input.GetPhysicalKeyDown();
        // The quotient is the action and the remainder, used in Bind below, is the slot: with two
        // slots, index 5 would be action 2, slot 1.
        const Key action = static_cast<Key>(capturing / KeyBindings::kSlots);
        // Tested before the binding branches, so Escape cancels the wait and cannot itself be
        // bound.
        if (code == keycodes::kEscape || input.GetBackKeyDown()) {
            StopCapture();
            if (Hint) Hint->text = "";
        } else if (code != 0 && KeyBindings::IsReserved(code)) {
            // The wait goes on after a reserved key, since capturing is left set.
            if (Hint) Hint->text = "F11 and F12 are kept for fullscreen and screenshots; press another key";
        } else if (code != 0) {
            settings.bindings.Bind(action, capturing % KeyBindings::kSlots, code);
            if (Hint) Hint->text = std::string(KeyActionName(action)) + ": " + KeyCodeName(code);
            StopCapture();
            Changed();
        }
    }
    // Both limits matter: the scene may wire fewer labels than there are rows, and labels beyond
    // the last row are left alone. An unset label is skipped.
    for (int row = 0; row < kRows && row < static_cast<int>(Values.size()); ++row)
        if (Text* value = Values[static_cast<std::size_t>(row)].Get())
            value->text = ValueText(settings, static_cast<Row>(row));
    for (int index = 0; index < static_cast<int>(KeyLabels.size()); ++index)
        if (Text* label = KeyLabels[static_cast<std::size_t>(index)].Get()) {
            const KeyCode code = settings.bindings.Get(static_cast<Key>(index / KeyBindings::kSlots),
                                                       index % KeyBindings::kSlots);
            // The waiting binding is tested first, so its button shows the prompt instead of the
            // key it still holds.
            label->text = index == capturing        ? "press a key"
                          : code == keycodes::kNone ? "-"
                                                    : KeyCodeName(code);
        }
}

} // namespace citybus
