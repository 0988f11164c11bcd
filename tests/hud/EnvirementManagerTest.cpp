/*
 * Checks how a theme dresses the scene: which object groups are shown, which texture and tint the
 * road materials carry, and which sky is in use. Make builds a scene around one manager, the test
 * steps frames so that the manager can act, and the expectations read the result back through the
 * manager's own references and the scene's render settings. Changing the theme on a running
 * manager shows that groups and road follow the field, while the sky keeps its first value.
 */
#include "hud/zr_EnvirementManager.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCatalog.h"

#include "tests/support/TestApp.h"

#include <string>

namespace citybus::test {
namespace {

class EnvirementManagerTest : public TestApp {
protected:
    /// The three groups start the opposite of the theme's look, so every switch shows.
    zr_EnvirementManager& Make(zr_EName theme) {
        // Runs on each call, so one test can go through several themes, each with its own groups
        // and manager.
        BuildEmpty();
        MaterialLibrary& materials = MaterialLibrary::Of(app);
        GameObject& snowGroup = Spawn("SnowEnvirement");
        GameObject& snowFall = Spawn("SnowFall");
        GameObject& forestGroup = Spawn("ForestEnvirement");
        const bool snow = theme == zr_EName::Snow;
        snowGroup.SetActive(!snow);
        snowFall.SetActive(!snow);
        forestGroup.SetActive(snow);

        auto& manager = Spawn("Envirement").AddComponent<zr_EnvirementManager>();
        // The fields are filled before the caller steps a frame, so the manager's first-frame work
        // finds them in place.
        manager.EnvirementName = theme;
        // Both skies are defined whichever theme is chosen, so a wrong pick shows up as a wrong
        // name.
        manager.SnowSkyBox = materials.Define("sky-snow", std::string(TextureCatalog::kSkySnow));
        manager.ForestSkyBox = materials.Define("sky-forest", std::string(TextureCatalog::kSkyForest));
        // Road and sides start from constants that no row expects, so the texture checks need the
        // manager to have replaced them.
        manager.Road = materials.Define("road", std::string(TextureCatalog::kAsphalt));
        manager.RoadSides = materials.Define("road-side", std::string(TextureCatalog::kGrass));
        manager.SnowTexture = TextureCatalog::kSideSnow;
        manager.SnowRoadTexture = TextureCatalog::kRoadSnow;
        manager.ForestRoadTexture = TextureCatalog::kRoadForest;
        manager.ForestSideTexture = TextureCatalog::kSideForest;
        manager.SnowEnvirementEelemets = snowGroup;
        manager.SnowFall = snowFall;
        manager.ForestEnvirementElements = forestGroup;
        return manager;
    }
    std::shared_ptr<Material> Sky() { return scene().GetSystem<RenderSettings>().skybox; }
};

TEST_F(EnvirementManagerTest, EachThemeIsDressedAfterTheFirstFrame) {
    struct Row {
        zr_EName theme;
        bool snowShown;
        bool forestShown;
        std::string_view road;
        float grey;
        std::string_view sides;
        std::string_view sky;
    };
    const Row rows[] = {
        {zr_EName::Snow, true, false, TextureCatalog::kRoadSnow, 0.55f, TextureCatalog::kSideSnow,
         "sky-snow"},
        // Its own sky, not the snow one.
        {zr_EName::Forest, false, true, TextureCatalog::kRoadForest, 0.4f, TextureCatalog::kSideForest,
         "sky-forest"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.theme));
        zr_EnvirementManager& manager = Make(row.theme);
        StepFrames(1);
        EXPECT_EQ(manager.SnowFall->IsActiveSelf(), row.snowShown);
        EXPECT_EQ(manager.SnowEnvirementEelemets->IsActiveSelf(), row.snowShown);
        EXPECT_EQ(manager.ForestEnvirementElements->IsActiveSelf(), row.forestShown);
        EXPECT_EQ(manager.Road->mainTexture, row.road);
        // The tint is one grey in all three colour channels with full alpha: 0.55 for snow, 0.4
        // for forest.
        EXPECT_EQ(manager.Road->color, glm::vec4(row.grey, row.grey, row.grey, 1.0f));
        EXPECT_EQ(manager.RoadSides->mainTexture, row.sides);
        // Stops the test here if no sky is set, because the next line dereferences it.
        ASSERT_TRUE(Sky());
        EXPECT_EQ(Sky()->name, row.sky);
    }
}

TEST_F(EnvirementManagerTest, SwitchingSnowToForestWhileRunningFlipsTheGroupsWithinAFrame) {
    zr_EnvirementManager& manager = Make(zr_EName::Snow);
    // The snow theme is fully dressed, sky included, before the field changes, so what follows
    // tests the running manager and not its start.
    StepFrames(2);
    manager.EnvirementName = zr_EName::Forest;
    StepFrames(1);
    EXPECT_FALSE(manager.SnowFall->IsActiveSelf());
    EXPECT_FALSE(manager.SnowEnvirementEelemets->IsActiveSelf());
    EXPECT_TRUE(manager.ForestEnvirementElements->IsActiveSelf());
    EXPECT_EQ(manager.Road->mainTexture, TextureCatalog::kRoadForest);
    EXPECT_EQ(manager.Road->color.r, 0.4f);
    EXPECT_EQ(Sky()->name, "sky-snow") << "the sky is set at start only";
}

TEST_F(EnvirementManagerTest, DisablingLogsTheRemoval) {
    zr_EnvirementManager& manager = Make(zr_EName::Forest);
    StepFrames(1);
    // No frame is stepped after this, so disabling itself has to write the line.
    manager.SetEnabled(false);
    EXPECT_TRUE(Logged("script was removed"));
}

} // namespace
} // namespace citybus::test
