#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "scenes/GameContent.h"
#include "state/PrefKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace citybus::test {
namespace {

// The chase camera is pulled in front of the still scenery its probe hits; a canopy the probe missed
// let the camera rise into its roof, and the screen went white for a frame under every toll.
TEST(TollCanopyTest, EveryCanopyRoofStopsTheCameraProbeAboveTheTallestBus) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    Application app(ApplicationOptions{7, false, true});
    RegisterGameScenes(app.GetSceneManager(), *content);
    app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
    app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
    ASSERT_TRUE(app.LoadScene("GamePlay"));
    app.Step(1.0f / 60.0f);
    PhysicsWorld* world = app.GetScene().FindSystem<PhysicsWorld>();
    ASSERT_TRUE(world);
    int canopies = 0;
    for (int i = 0;; ++i) {
        GameObject* canopy =
            app.GetScene().FindByPath("TollPlazas/TollPlaza" + std::to_string(i) + "/Canopy", true);
        if (!canopy) break;
        ++canopies;
        SCOPED_TRACE("toll plaza " + std::to_string(i));
        // Straight up from the lane under the roof, at a double-decker's roof height.
        const glm::vec3 lane = canopy->GetTransform().GetPosition() + glm::vec3(0.0f, 4.5f, 0.0f);
        RaycastHit hit;
        ASSERT_TRUE(world->Raycast(lane, {0, 1, 0}, 5.0f, hit));
        EXPECT_EQ(hit.rigidbody, nullptr) << "still scenery";
        EXPECT_NEAR(hit.point.y, 5.2f, 0.05f) << "the roof's underside";
    }
    EXPECT_GT(canopies, 0);
}

} // namespace
} // namespace citybus::test
