#include "menu/MenuNavigator.h"
#include "menu/SettingsScreen.h"
#include "platform/widgets/Button.h"
#include "state/GameSettings.h"
#include "state/SettingKeys.h"
#include "tests/e2e/AutoplayHarness.h"

#include <cmath>

namespace citybus::test {
namespace {

/// The real menus walked with the menu keys alone, as a player without a mouse would.
class MenuWalk : public AutoplayHarness {
protected:
    void Tap(MenuCommand command) {
        app.GetInput().SetMenuCommand(command, true);
        app.Step(kFrame);
        app.GetInput().SetMenuCommand(command, false);
        app.Step(kFrame);
    }
    MenuNavigator* Navigator() { return app.GetScene().FindObjectOfType<MenuNavigator>(); }
    std::string Focused() {
        MenuNavigator* navigator = Navigator();
        return navigator && navigator->focused ? navigator->focused->GetGameObject().Path() : "";
    }
    bool Shown(const std::string& path) {
        GameObject* object = app.GetScene().FindByPath(path);
        return object && object->IsActiveInHierarchy();
    }
    /// Steps frames until the object at `path` shows; false after `seconds`.
    bool WaitFor(const std::string& path, float seconds = 10.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !Shown(path); ++i)
            app.Step(kFrame);
        return Shown(path);
    }
    /// Moves the focus to the button at `path` with the arrows, heading for it along the longer
    /// axis first; false when the focus stops moving.
    bool WalkTo(const std::string& path) {
        GameObject* target = app.GetScene().FindByPath(path);
        if (!target) return false;
        const glm::vec2 goal(target->GetTransform().GetPosition());
        for (int step = 0; step < 40; ++step) {
            if (Focused() == path) return true;
            if (Focused().empty()) {
                Tap(MenuCommand::Down); // shows where the focus starts
                continue;
            }
            const glm::vec2 at(Navigator()->focused->GetTransform().GetPosition());
            const glm::vec2 d = goal - at;
            const MenuCommand vertical = d.y > 0 ? MenuCommand::Up : MenuCommand::Down;
            const MenuCommand horizontal = d.x > 0 ? MenuCommand::Right : MenuCommand::Left;
            const std::string before = Focused();
            const bool mostlyVertical = std::abs(d.y) >= std::abs(d.x);
            Tap(mostlyVertical ? vertical : horizontal);
            if (Focused() == before && std::abs(mostlyVertical ? d.x : d.y) > 1.0f)
                Tap(mostlyVertical ? horizontal : vertical);
            if (Focused() == before) return false;
        }
        return Focused() == path;
    }
    bool Press(const std::string& path) {
        if (!WalkTo(path)) return false;
        Tap(MenuCommand::Confirm);
        return true;
    }
};

TEST_F(MenuWalk, KeysAloneGoFromTheMenuToTheDrive) {
    // The first key shows the focus on the panel's main action, the button nearest the middle.
    Tap(MenuCommand::Down);
    EXPECT_EQ(Focused(), paths::kConsentAccept);
    ASSERT_TRUE(Press(paths::kConsentAccept)) << Focused();
    ASSERT_TRUE(WaitFor("Canvas/Menu"));
    Tap(MenuCommand::Down);
    EXPECT_EQ(Focused(), paths::kPlay);
    ASSERT_TRUE(Press(paths::kPlay)) << Focused();
    ASSERT_TRUE(WaitFor("Canvas/Store")) << State();
    Tap(MenuCommand::Down);
    EXPECT_EQ(Focused(), paths::kStoreBuy);
    ASSERT_TRUE(Press(paths::kStoreBuy)) << Focused();
    ASSERT_TRUE(WaitFor(paths::kPickerContinents)) << State();
    ASSERT_TRUE(Press(paths::ContinentButton(1))) << Focused();
    ASSERT_TRUE(WaitFor(paths::kPickerCountries)) << State();
    ASSERT_TRUE(Press(paths::CountryButton(1, 1))) << Focused();
    ASSERT_TRUE(Press(paths::kPickerNext)) << Focused();
    for (int i = 0; i < 60 * 20 && app.GetScene().GetName() != "GamePlay"; ++i)
        app.Step(kFrame);
    ASSERT_EQ(app.GetScene().GetName(), "GamePlay") << State();
    EXPECT_TRUE(WaitFor("GameCanvas/Driving")) << State();
}

TEST_F(MenuWalk, TheBackKeyLeavesSettingsAndTheArrowsStepAValue) {
    ASSERT_TRUE(Press(paths::kConsentAccept));
    ASSERT_TRUE(WaitFor("Canvas/Menu"));
    ASSERT_TRUE(Press("Canvas/Menu/Settings"));
    ASSERT_TRUE(WaitFor("Canvas/Settings"));
    const int before = app.Slot<GameSettings>().musicVolume;
    ASSERT_TRUE(Press("Canvas/Settings/General/Row0/Less")) << Focused();
    EXPECT_EQ(app.Slot<GameSettings>().musicVolume, before - 10);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kMusicVolume), before - 10) << "kept at once";
    ASSERT_TRUE(Press("Canvas/Settings/Back"));
    EXPECT_TRUE(WaitFor("Canvas/Menu"));
}

// A key pressed on the settings screen becomes the binding, and then drives.
TEST_F(MenuWalk, ARebindTakesTheNextKeyPressed) {
    ASSERT_TRUE(Press(paths::kConsentAccept));
    ASSERT_TRUE(Press("Canvas/Menu/Settings"));
    ASSERT_TRUE(WaitFor("Canvas/Settings"));
    ASSERT_TRUE(Press("Canvas/Settings/Keys/Key5/Slot0")) << Focused(); // Horn
    SettingsScreen* screen = app.GetScene().FindObjectOfType<SettingsScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->capturing, static_cast<int>(Key::Horn) * KeyBindings::kSlots);
    const std::string focusBefore = Focused();
    // An arrow key is a key like any other here: it must not move the focus.
    app.GetInput().PressPhysicalKey(keycodes::kDown);
    app.GetInput().SetMenuCommand(MenuCommand::Down, true);
    app.Step(kFrame);
    app.GetInput().SetMenuCommand(MenuCommand::Down, false);
    app.Step(kFrame);
    EXPECT_EQ(screen->capturing, -1);
    EXPECT_EQ(Focused(), focusBefore);
    const KeyBindings& bindings = app.Slot<GameSettings>().bindings;
    EXPECT_EQ(bindings.Get(Key::Horn, 0), keycodes::kDown);
    EXPECT_FALSE(bindings.Does(keycodes::kDown, Key::Down)) << "one key does one thing";
    EXPECT_EQ(app.GetPrefs().GetInt(keys::KeyBindingKey(Key::Horn, 0)), keycodes::kDown);
    EXPECT_EQ(app.Slot<KeyBindings>(), KeyBindings()) << "the engine's copy follows once the app applies it";

    // Escape cancels a wait for a key and leaves the screen open.
    ASSERT_TRUE(Press("Canvas/Settings/Keys/Key6/Slot1")) << Focused(); // Camera's second key
    EXPECT_GE(screen->capturing, 0);
    app.GetInput().PressPhysicalKey(keycodes::kEscape);
    app.GetInput().PressBackKey();
    app.Step(kFrame);
    app.Step(kFrame);
    EXPECT_EQ(screen->capturing, -1);
    EXPECT_TRUE(Shown("Canvas/Settings")) << "the wait ended, not the screen";
    EXPECT_EQ(bindings.Get(Key::Camera, 1), keycodes::kNone);
    // Then Escape leaves as usual.
    app.GetInput().PressBackKey();
    app.Step(kFrame);
    app.Step(kFrame);
    EXPECT_TRUE(Shown("Canvas/Menu"));
}

} // namespace
} // namespace citybus::test
