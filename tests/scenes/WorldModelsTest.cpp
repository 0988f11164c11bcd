#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/mesh/MeshCheck.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace citybus::test {
namespace {

// Headless play draws nothing, so it builds no scenery mesh; the first reader gets them whole.
TEST(WorldModels, HeadlessPlayLeavesTheSceneryUnbuiltUntilSomethingReadsIt) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    Application app(ApplicationOptions{1, false, false});
    RegisterGameScenes(app.GetSceneManager(), *content);
    ASSERT_TRUE(app.LoadScene("GamePlay"));
    for (int frame = 0; frame < 30; ++frame)
        app.Step(1.0f / 60.0f);

    std::size_t pending = 0;
    const Model* block = nullptr;
    for (MeshRenderer* renderer : app.GetScene().FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->model || !renderer->model->recipe) continue;
        ++pending;
        if (renderer->GetGameObject().GetName() == "Block0") block = renderer->model.get();
    }
    EXPECT_GT(pending, 10u) << "blocks, streets, cars and the bus wait for a reader";
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->lods.empty());

    const Model& built = block->Built();
    EXPECT_FALSE(built.recipe);
    ASSERT_EQ(built.lods.size(), 2u) << "near and far";
    EXPECT_GT(built.boundingRadius, 10.0f);
    for (const Model::Lod& lod : built.lods) {
        ASSERT_TRUE(lod.mesh);
        EXPECT_FALSE(lod.mesh->indices.empty()) << lod.mesh->name;
        EXPECT_EQ(CheckMesh(*lod.mesh).degenerate, 0u) << lod.mesh->name;
    }
    // Read again, the same meshes: made once.
    EXPECT_EQ(block->Built().lods.front().mesh, built.lods.front().mesh);
}

} // namespace
} // namespace citybus::test
