/*
 * Checks that a material is one shared object, looked up by name in a library kept per
 * Application, while the sky is a setting of the scene. Define creates a material, Get and Find
 * reach it again, and renderers hold a pointer to it, so a change made through the library shows
 * wherever it is used.
 */
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TextureCatalog.h"

#include "tests/support/TestApp.h"

namespace citybus::test {
namespace {

class MaterialTest : public TestApp {};

TEST_F(MaterialTest, SharedMaterialChangeShowsOnEveryRendererAndClone) {
    BuildEmpty();
    MaterialLibrary& materials = MaterialLibrary::Of(app);
    MeshRenderer& street = Spawn("street").AddComponent<MeshRenderer>();
    street.mesh = PrimitiveType::Plane;
    street.material = materials.Define("road", std::string(TextureCatalog::kAsphalt));
    MeshRenderer& bridge = Spawn("bridge").AddComponent<MeshRenderer>();
    bridge.material = materials.Get("road");
    // Cloned before the change below, so the copy passes only if it shares the material instead of
    // owning a duplicate.
    GameObject& copy = scene().Instantiate(street.GetGameObject());

    // A snow theme retextures and tints the one road material.
    materials.Get("road")->mainTexture = std::string(TextureCatalog::kRoadSnow);
    materials.Get("road")->color = {0.55f, 0.55f, 0.55f, 1.0f};
    for (MeshRenderer* renderer : {&street, &bridge, copy.GetComponent<MeshRenderer>()}) {
        EXPECT_EQ(renderer->material->mainTexture, "road-snow");
        EXPECT_EQ(renderer->material->color.r, 0.55f);
    }
    // Defining once, getting by name and cloning a renderer leave a single entry; Find on an
    // undefined name gives null and adds nothing.
    EXPECT_EQ(materials.Count(), 1u);
    EXPECT_EQ(materials.Find("grass"), nullptr);
    EXPECT_TRUE(TextureCatalog::Contains(materials.Get("road")->mainTexture));
}

TEST_F(MaterialTest, SkyBelongsToItsSceneAndMaterialsToTheProcess) {
    app.GetSceneManager().Register("Next", [](Scene&) {});
    BuildEmpty();
    const auto sky = MaterialLibrary::Of(app).Define("sky-snow", std::string(TextureCatalog::kSkySnow));
    scene().GetSystem<RenderSettings>().skybox = sky;
    EXPECT_EQ(scene().GetSystem<RenderSettings>().skybox->mainTexture, "sky-snow");

    ASSERT_TRUE(app.LoadScene("Next"));
    EXPECT_EQ(scene().GetSystem<RenderSettings>().skybox, nullptr) << "a new scene sets its own sky";
    // Same pointer as before the load: only the scene's reference to the sky went away.
    EXPECT_EQ(MaterialLibrary::Of(app).Find("sky-snow"), sky);

    Application other(ApplicationOptions{1, false, true});
    EXPECT_EQ(MaterialLibrary::Of(other).Count(), 0u) << "no material is shared between processes";
}

} // namespace
} // namespace citybus::test
