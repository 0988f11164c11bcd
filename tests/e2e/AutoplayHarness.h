/*
 * Loads the game content before each test, registers its scenes and opens the main menu, then lets
 * a test advance the game frame by frame. Each frame the autopilot acts first and the application
 * steps second, so its input is in place when the frame runs. Nothing waits on real time: limits
 * given in seconds are turned into frame counts. The scene is closed in the teardown, while the
 * content and application members still exist.
 */
#pragma once

#include "app/Autopilot.h"
#include "bus/PlayerController.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/GameContent.h"
#include "scenes/ScenePaths.h"
#include "state/PrefKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace citybus::test {

/// The real scenes from the shipped content on a memory-only store, played by the autopilot at
/// fixed 1/60 s frames.
class AutoplayHarness : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A fatal assertion here makes googletest skip the test body, so tests may dereference
    // `content` without checking it again.
    void SetUp() override {
        std::string error;
        content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
        ASSERT_TRUE(content) << error;
        RegisterGameScenes(app.GetSceneManager(), *content);
        ASSERT_TRUE(app.LoadScene("MainMenu"));
    }
    void TearDown() override { app.CloseScene(); }

    /// Runs the autopilot until it finishes or `maxSeconds` of frames have passed; returns false then.
    bool Play(Autopilot& pilot, float maxSeconds) {
        // The cast drops any fraction, so a limit of 60 s gives about 3600 frames.
        const int frames = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < frames && !pilot.Finished(); ++i) {
            pilot.BeforeFrame();
            app.Step(kFrame);
        }
        // Asked again after the loop, so a pilot that finishes on the very last allowed frame
        // still counts as finished.
        return pilot.Finished();
    }
    /// The object at `path` exists and is shown.
    bool Shown(const std::string& path) {
        GameObject* object = app.GetScene().FindByPath(path);
        return object && object->IsActiveInHierarchy();
    }
    /// Where the drive stands, for failure messages.
    std::string State() {
        std::ostringstream out;
        Scene& scene = app.GetScene();
        out << "scene " << scene.GetName() << ", clock " << app.GetTime().Now() << " s, scale "
            << app.GetTime().GetTimeScale() << ", RouteSelected "
            << app.GetPrefs().GetInt(keys::kRouteSelected);
        // In a scene without a bus this part is left out, which lets a failure in the menus be
        // described too.
        if (GameObject* bus = scene.FindWithTag("Player")) {
            const glm::vec3 p = bus->GetTransform().GetPosition();
            out << ", bus at (" << p.x << ", " << p.y << ", " << p.z << ")";
            if (auto* body = bus->GetComponent<Rigidbody>()) out << " kinematic " << body->isKinematic;
            if (auto* player = bus->GetComponent<PlayerController>())
                out << " cut-scene " << player->iSCutScene << " comfort " << player->pessengerComfort;
        }
        for (const char* panel : {"GameCanvas/Driving", paths::kRouteBoard, paths::kComplete, paths::kFailed,
                                  "GameCanvas/TollPlaza", "GameCanvas/Pause", "GameCanvas/Loading",
                                  "Canvas/Menu", "Canvas/Store", "Canvas/LevelSelection"})
            if (scene.FindByPath(panel)) out << ", " << panel << " shown";
        return out.str();
    }

    // Declared before `content`, so it is destroyed after it.
    Application app{ApplicationOptions{7, false, true}};
    std::optional<GameContent> content;
};

} // namespace citybus::test
