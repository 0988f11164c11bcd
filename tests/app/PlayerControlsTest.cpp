#include "app/PlayerControls.h"
#include "app/SettingsApplier.h"
#include "hud/MobileControl.h"
#include "menu/MenuNavigator.h"
#include "platform/Application.h"
#include "platform/KeyBindings.h"
#include "platform/Scene.h"
#include "platform/audio/AudioListener.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "scenes/GameContent.h"
#include "state/GameSettings.h"
#include "state/PrefKeys.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

/// The driving scene from the shipped content, past the intro, with the controls showing.
class PlayerControlsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kControls = "GameCanvas/Driving/Controls";

    void SetUp() override {
        std::string error;
        content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
        ASSERT_TRUE(content) << error;
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
        // The driver walks in and the intro hands the bus over after about 16 s.
        for (int frame = 0; frame < 60 * 20; ++frame)
            app.Step(kFrame);
        ASSERT_TRUE(Shown(kControls) && app.GetScene().FindWithTag("Player"))
            << "the intro never handed over";
        vehicle = app.GetScene().FindWithTag("Player")->GetComponent<VehicleController>();
        ASSERT_TRUE(vehicle);
    }
    void TearDown() override { app.CloseScene(); }

    bool Shown(const std::string& path) {
        GameObject* object = app.GetScene().FindByPath(path);
        return object && object->IsActiveInHierarchy();
    }

    Application app{ApplicationOptions{7, false, true}};
    std::optional<GameContent> content;
    VehicleController* vehicle = nullptr;
};

/// A canvas point `clock` degrees clockwise from the top of the on-screen wheel, 90 px out.
glm::vec2 OnWheel(float clock) {
    const float a = clock * std::numbers::pi_v<float> / 180.0f;
    return glm::vec2(190.0f, 120.0f) + 90.0f * glm::vec2(std::sin(a), std::cos(a));
}

TEST_F(PlayerControlsTest, EachSchemeShowsItsSteeringAndSteersFromItsOwnSource) {
    enum Scheme { kButtons, kTilt, kWheel };
    const glm::vec2 steerLeft{110.0f, 110.0f};
    const std::vector<glm::vec2> wheelTurn{OnWheel(0), OnWheel(45)};
    struct Case {
        const char* name;
        Scheme scheme;
        std::vector<glm::vec2> finger; ///< where one finger lands, then where it moves
        std::optional<Key> key;
        std::optional<float> stick; ///< a gamepad with its left stick here
        std::optional<float> tilt;  ///< an accelerometer reading this
        float steer;
    };
    const Case cases[] = {
        {"buttons: a finger on SteerLeft", kButtons, {steerLeft}, {}, {}, {}, -1.0f},
        {"buttons: the Right key", kButtons, {}, Key::Right, {}, {}, 1.0f},
        {"buttons: the stick", kButtons, {}, {}, 0.4f, {}, 0.4f},
        {"buttons: the tilt is not theirs", kButtons, {}, {}, {}, 0.8f, 0.0f},
        {"buttons: no wheel to turn", kButtons, wheelTurn, {}, {}, {}, 0.0f},
        {"tilt: the accelerometer", kTilt, {}, {}, {}, -0.6f, -0.6f},
        {"tilt: the accelerometer before the stick", kTilt, {}, {}, -0.9f, 0.3f, 0.3f},
        {"tilt: no accelerometer, the stick", kTilt, {}, {}, 0.5f, {}, 0.5f},
        {"tilt: the Left key", kTilt, {}, Key::Left, {}, {}, -1.0f},
        {"tilt: no steer buttons", kTilt, {steerLeft}, {}, {}, {}, 0.0f},
        {"tilt: no wheel to turn", kTilt, wheelTurn, {}, {}, {}, 0.0f},
        {"wheel: a 45° turn clockwise", kWheel, wheelTurn, {}, {}, {}, 0.5f},
        {"wheel: the Right key", kWheel, {}, Key::Right, {}, {}, 1.0f},
        {"wheel: the stick", kWheel, {}, {}, -0.5f, {}, -0.5f},
        {"wheel: the tilt is not its", kWheel, {}, {}, {}, 0.8f, 0.0f},
    };
    Input& input = app.GetInput();
    GameObject* controls = app.GetScene().FindByPath(kControls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scheme takes effect when the controls are shown again.
        app.GetPrefs().SetInt(keys::kController, c.scheme);
        controls->SetActive(false);
        controls->SetActive(true);
        EXPECT_EQ(Shown(std::string(kControls) + "/SteerLeft"), c.scheme == kButtons);
        EXPECT_EQ(Shown(std::string(kControls) + "/SteerRight"), c.scheme == kButtons);
        EXPECT_EQ(Shown(std::string(kControls) + "/SteeringWheel"), c.scheme == kWheel);

        if (c.key) input.SetKey(*c.key, true);
        input.SetGamepadConnected(c.stick.has_value());
        input.SetAxis(GamepadAxis::LeftX, c.stick.value_or(0.0f));
        input.SetTilt(c.tilt);
        if (c.finger.empty()) ApplyPlayerControls(app);
        for (const glm::vec2& at : c.finger) {
            input.SetPointer(1, Pointer{true, true, at.x, at.y});
            ApplyPlayerControls(app);
        }
        EXPECT_NEAR(vehicle->input.steer, c.steer, 1e-4f);

        if (c.key) input.SetKey(*c.key, false);
        input.SetPointer(1, Pointer{});
    }
}

} // namespace
} // namespace citybus::test

namespace citybus::test {
namespace {

// The chooser marks a choice only when one is made, so the scene starts with the stored one marked.
TEST(SteeringSchemeMarks, TheStoredSchemeIsMarkedWhenTheDrivingSceneStarts) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    for (int stored = 0; stored < 3; ++stored) {
        Application app{ApplicationOptions{7, false, true}};
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        app.GetPrefs().SetInt(keys::kController, stored);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
        GameObject* chooser = app.GetScene().FindByPath("GameCanvas/Driving/Steering");
        ASSERT_TRUE(chooser && chooser->GetComponent<MobileControl>());
        const auto& marks = chooser->GetComponent<MobileControl>()->SelectImages;
        ASSERT_EQ(marks.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marks[static_cast<std::size_t>(i)]->IsActiveSelf(), i == stored)
                << marks[static_cast<std::size_t>(i)]->GetName() << " with scheme " << stored << " stored";
        app.CloseScene();
    }
}

// The settings screen's steering sensitivity scales the keys and the stick alike; the dead zone
// and the bindings reach the engine through the same per-frame hand-over.
TEST_F(PlayerControlsTest, SteeringSensitivityScalesTheSteer) {
    struct Row {
        int sensitivity; ///< percent
        float stick;
        bool key;
        float steer;
    };
    const Row rows[] = {
        {100, 0.4f, false, 0.4f}, {50, 0.4f, false, 0.2f},
        {200, 0.4f, false, 0.8f}, {50, 0.0f, true, 0.5f}, // the key turns half way
        {200, 0.8f, false, 1.0f},                         // never past full lock
    };
    Input& input = app.GetInput();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sensitivity);
        app.Slot<GameSettings>().steeringSensitivity = row.sensitivity;
        input.SetGamepadConnected(row.stick != 0.0f);
        input.SetAxis(GamepadAxis::LeftX, row.stick);
        input.SetKey(Key::Right, row.key);
        ApplyPlayerControls(app);
        EXPECT_NEAR(vehicle->input.steer, row.steer, 1e-5f);
    }
    input.SetKey(Key::Right, false);
    input.SetGamepadConnected(false);
}

// While driving the arrows steer; a panel over the drive (here the toll booth's) takes them.
TEST_F(PlayerControlsTest, TheArrowsMoveNoFocusWhileDrivingButDoOverAPanel) {
    MenuNavigator* navigator = app.GetScene().FindObjectOfType<MenuNavigator>();
    ASSERT_NE(navigator, nullptr);
    Input& input = app.GetInput();
    const auto tap = [&](MenuCommand command) {
        input.SetMenuCommand(command, true);
        app.Step(kFrame);
        input.SetMenuCommand(command, false);
        app.Step(kFrame);
    };
    tap(MenuCommand::Down);
    tap(MenuCommand::Confirm);
    EXPECT_FALSE(navigator->focused) << "no focus on the driving controls";
    EXPECT_TRUE(Shown(kControls));
    GameManager* manager = app.GetScene().FindObjectOfType<GameManager>();
    ASSERT_TRUE(manager && manager->TollPlazaPanel);
    manager->TollPlazaPanel->SetActive(true);
    tap(MenuCommand::Down);
    ASSERT_TRUE(navigator->focused);
    EXPECT_EQ(navigator->focused->GetGameObject().Path(), "GameCanvas/TollPlaza/Pay");
}

TEST(SettingsApplier, VolumesDeadZoneAndBindingsReachTheEngine) {
    Application app(ApplicationOptions{7, false, true});
    GameSettings& settings = app.Slot<GameSettings>();
    settings.musicVolume = 30;
    settings.effectsVolume = 70;
    settings.padDeadZone = 20;
    ASSERT_TRUE(settings.bindings.Bind(Key::Horn, 1, keycodes::kSpace));
    ApplySettings(app);
    EXPECT_FLOAT_EQ(app.Slot<AudioState>().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(app.Slot<AudioState>().effectsVolume, 0.7f);
    EXPECT_FLOAT_EQ(app.GetInput().GetStickDeadZone(), 0.2f);
    EXPECT_EQ(app.Slot<KeyBindings>(), settings.bindings);
}

} // namespace
} // namespace citybus::test
