#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/mesh/MeshCheck.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/WorldLayout.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

/// The shipped content's gameplay scene, loaded headless.
class WorldModels : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
        ASSERT_TRUE(content) << error;
        RegisterGameScenes(app.GetSceneManager(), *content);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
    }

    std::optional<GameContent> content;
    Application app{ApplicationOptions{1, false, false}};
};

// Headless play draws nothing, so it builds no scenery mesh; the first reader gets them whole.
TEST_F(WorldModels, HeadlessPlayLeavesTheSceneryUnbuiltUntilSomethingReadsIt) {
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
    // The levels hold no arrays: a renderer makes each as it uploads it and keeps only its own copy.
    for (const Model::Lod& lod : built.lods) {
        ASSERT_TRUE(lod.mesh);
        EXPECT_TRUE(lod.mesh->Drawable()) << lod.mesh->name;
        EXPECT_TRUE(lod.mesh->vertices.empty() && lod.mesh->indices.empty()) << lod.mesh->name;
        const Mesh made = lod.mesh->WithArrays();
        EXPECT_EQ(made.name, lod.mesh->name);
        EXPECT_FALSE(made.indices.empty()) << made.name;
        EXPECT_EQ(CheckMesh(made).degenerate, 0u) << made.name;
    }
    // Read again, the same meshes: made once.
    EXPECT_EQ(block->Built().lods.front().mesh, built.lods.front().mesh);
}

// A block's bound is known without making any of its meshes; culling by it must never drop a
// visible part, so it reaches every vertex of every level of every part, and stays near enough to
// the real extent for culling to be worth doing.
TEST_F(WorldModels, ABlockBoundCoversEveryLevelOfItsParts) {
    std::size_t checked = 0;
    for (MeshRenderer* renderer : app.GetScene().FindObjectsOfType<MeshRenderer>()) {
        const std::string& name = renderer->GetGameObject().GetName();
        if (!renderer->model || name.rfind("Block", 0) != 0) continue;
        const Model& built = renderer->model->Built();
        float reach = 0.0f;
        for (const Model::Lod& lod : built.lods) {
            if (!lod.mesh) continue; // a level with nothing to draw
            EXPECT_TRUE(lod.mesh->vertices.empty()) << name << ": made for its bound";
            for (const ModelVertex& v : lod.mesh->WithArrays().vertices)
                reach = std::max(reach, glm::length(v.position));
        }
        EXPECT_GE(built.boundingRadius, reach) << name;
        EXPECT_LE(built.boundingRadius, reach * 1.25f + 10.0f) << name << ": too loose to cull by";
        ++checked;
    }
    EXPECT_GT(checked, 30u) << "every block's buildings, crowns and snow";
}

// A block's buildings, forest crowns and snow are made each on its own first read, in any order,
// each part whole: the theme not shown keeps no meshes of its own.
TEST_F(WorldModels, EachPartOfABlockIsMadeWholeOnItsOwnFirstRead) {
    const struct {
        const char* object;
        const char* mesh; ///< the near mesh's name
    } parts[] = {
        {"Block0Snow", "-snow"},
        {"Block0Crowns", "-crowns"},
        {"Block0", ""},
    };
    std::vector<const Model*> models;
    for (const auto& part : parts) {
        const Model* model = nullptr;
        for (MeshRenderer* renderer : app.GetScene().FindObjectsOfType<MeshRenderer>())
            if (renderer->model && renderer->GetGameObject().GetName() == part.object)
                model = renderer->model.get();
        ASSERT_NE(model, nullptr) << part.object;
        models.push_back(model);
    }
    for (std::size_t i = 0; i < models.size(); ++i) {
        for (std::size_t later = i; later < models.size(); ++later)
            EXPECT_TRUE(models[later]->recipe) << parts[later].object << " made before its read";
        const Model& built = models[i]->Built();
        ASSERT_EQ(built.lods.size(), 2u) << parts[i].object;
        EXPECT_GT(built.boundingRadius, 1.0f) << parts[i].object;
        for (std::size_t l = 0; l < 2; ++l) {
            ASSERT_TRUE(built.lods[l].mesh) << parts[i].object;
            const Mesh mesh = built.lods[l].mesh->WithArrays();
            EXPECT_EQ(mesh.name, std::string("Block0") + parts[i].mesh + (l ? "-far" : ""))
                << parts[i].object;
            EXPECT_FALSE(mesh.indices.empty()) << mesh.name;
            EXPECT_EQ(CheckMesh(mesh).degenerate, 0u) << mesh.name;
        }
    }
}

/// Whether a triangle of the ground sheet `mesh`, placed at `origin`, lies over the point (x, z).
bool SheetCovers(const Mesh& mesh, const glm::vec3& origin, const glm::vec3& point) {
    const glm::vec2 p(point.x - origin.x, point.z - origin.z);
    const auto side = [](const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec2 v[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 at = mesh.vertices[mesh.indices[i + static_cast<std::size_t>(k)]].position;
            v[k] = {at.x, at.z};
        }
        const float a = side(v[0], v[1], p), b = side(v[1], v[2], p), c = side(v[2], v[0], p);
        if ((a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0)) return true;
    }
    return false;
}

// The grass runs under the lawns and round the city, not under the streets and junctions that
// would hide it: those pixels would be drawn twice.
TEST_F(WorldModels, TheVergeLiesWhereNoStreetCoversIt) {
    for (const char* path : {"World/ForestScenery/Grass", "World/SnowScenery/Snow"}) {
        GameObject* verge = app.GetScene().FindByPath(path);
        ASSERT_NE(verge, nullptr) << path;
        const MeshRenderer* renderer = verge->GetComponent<MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->model) << path;
        const Mesh mesh = renderer->model->Built().lods.front().mesh->WithArrays();
        const glm::vec3 origin = verge->GetTransform().GetPosition();
        const WorldLayout& layout = content->layout;
        for (const StreetLayout& street : layout.streets)
            EXPECT_FALSE(SheetCovers(mesh, origin, street.centre)) << path << ": grass under a street";
        for (const glm::vec3& junction : layout.junctions)
            EXPECT_FALSE(SheetCovers(mesh, origin, junction)) << path << ": grass under a junction";
        for (const BlockLayout& block : layout.blocks)
            EXPECT_TRUE(SheetCovers(mesh, origin, block.centre)) << path << ": a block without its lawn";
        for (const glm::vec3& outside :
             {layout.minCorner - glm::vec3(60.0f), layout.maxCorner + glm::vec3(60.0f)})
            EXPECT_TRUE(SheetCovers(mesh, origin, outside)) << path << ": no grass round the city";
    }
}

/// How far `point` lies from the polyline `path`, across the ground.
float DistanceToPath(const std::vector<glm::vec3>& path, const glm::vec3& point) {
    float nearest = 1e9f;
    const glm::vec2 p(point.x, point.z);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec2 a(path[i].x, path[i].z), b(path[i + 1].x, path[i + 1].z);
        const float t =
            glm::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-6f), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::distance(p, a + (b - a) * t));
    }
    return nearest;
}

// Each route's arrows and its path mark are one hidden object each, under the object the game shows
// for the chosen route, in the route's material; headless play makes neither mesh, and made, every box
// stands on the route's own path.
TEST_F(WorldModels, EachRouteMarksItsOwnPathWithOneObjectPerKind) {
    for (int frame = 0; frame < 30; ++frame)
        app.Step(1.0f / 60.0f);
    const struct {
        const char* path;
        const char* material;
        float lift; ///< m, the middle of a box over the lane
    } kinds[] = {{"Guide/Arrows", "guide", 0.06f}, {"PathMark/Legs", "path-mark", 0.05f}};
    const std::vector<StartAreaLayout>& areas = content->layout.startAreas;
    for (const StartAreaLayout& area : areas)
        for (std::size_t r = 0; r < area.routes.size(); ++r)
            for (const auto& kind : kinds) {
                const std::string where = "Routes/City" + std::to_string(area.city) + "/Route" +
                                          std::to_string(r + 1) + "/" + kind.path;
                GameObject* marks = app.GetScene().FindByPath(where, true);
                ASSERT_NE(marks, nullptr) << where;
                EXPECT_FALSE(marks->IsActiveInHierarchy()) << where << ": shown before its route is picked";
                EXPECT_EQ(marks->GetTransform().GetParent()->ChildCount(), 1u) << where;
                const MeshRenderer* renderer = marks->GetComponent<MeshRenderer>();
                ASSERT_TRUE(renderer && renderer->model) << where;
                EXPECT_EQ(renderer->material, MaterialLibrary::Of(app).Get(kind.material)) << where;
                EXPECT_TRUE(renderer->model->recipe) << where << ": made headless";

                const Mesh mesh = renderer->model->Built().lods.front().mesh->WithArrays();
                ASSERT_FALSE(mesh.vertices.empty()) << where;
                const glm::vec3 origin = marks->GetTransform().GetPosition();
                const std::vector<glm::vec3>& path = area.routes[r].path;
                for (std::size_t v = 0; v < mesh.vertices.size(); v += 24) {
                    glm::vec3 middle(0.0f);
                    for (std::size_t k = v; k < v + 24; ++k)
                        middle += mesh.vertices[k].position / 24.0f;
                    middle += origin;
                    EXPECT_LT(DistanceToPath(path, middle), 0.01f) << where << " box " << v / 24;
                    EXPECT_NEAR(middle.y, path.front().y + kind.lift, 0.01f) << where << " box " << v / 24;
                }
            }
}

} // namespace
} // namespace citybus::test
