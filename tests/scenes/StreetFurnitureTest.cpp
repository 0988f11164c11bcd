#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/models/ModelShelf.h"
#include "state/PrefKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace citybus::test {
namespace {

/// The shipped "GamePlay" scene for a country's first city, in a headless app.
class StreetFurnitureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
        ASSERT_TRUE(content) << error;
    }
    bool EnterGamePlay(Application& app, int country) {
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, country);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        return app.LoadScene("GamePlay");
    }

    std::optional<GameContent> content;
};

// A winter city's roofs carry snow: the shelters and toll canopies must too, not only the houses.
TEST_F(StreetFurnitureTest, StopsAndTollPlazasWearTheCountrysSeason) {
    struct Row {
        int country;
        bool snow;
    };
    for (const Row& row : {Row{2, true}, Row{5, true}, Row{1, false}}) {
        SCOPED_TRACE("country " + std::to_string(row.country));
        Application app(ApplicationOptions{7, false, true});
        ASSERT_TRUE(EnterGamePlay(app, row.country));
        const StreetFurniture& expected = ModelShelf::Of(app).Furniture(row.snow);
        auto model = [&](const char* path) -> const Model* {
            GameObject* object = app.GetScene().FindByPath(path, true);
            MeshRenderer* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
            return renderer ? renderer->model.get() : nullptr;
        };
        EXPECT_EQ(model("Routes/City1/CityBusStartStop/Shelter"), expected.shelter.get());
        EXPECT_EQ(model("Routes/City1/Route1/CityBusEndStop/Shelter"), expected.shelter.get());
        EXPECT_EQ(model("TollPlazas/TollPlaza0/Canopy"), expected.tollCanopy.get());
    }
}

// The chase camera is pulled in front of the still scenery its probe hits; a canopy the probe missed
// let the camera rise into its roof, and the screen went white for a frame under every toll.
TEST_F(StreetFurnitureTest, EveryCanopyRoofStopsTheCameraProbeAboveTheTallestBus) {
    Application app(ApplicationOptions{7, false, true});
    ASSERT_TRUE(EnterGamePlay(app, 1));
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
