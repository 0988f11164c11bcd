#include "scenes/models/RouteMarkModel.h"
#include "platform/mesh/MeshCheck.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

constexpr std::size_t kBoxVertices = 24; ///< a sharp box: six faces of four corners

struct Bounds {
    glm::vec3 min, max;
};

/// The world bounds of each box of `model` placed at `origin`, in the order the boxes were given.
std::vector<Bounds> BoxBounds(const Mesh& mesh, const glm::vec3& origin) {
    std::vector<Bounds> boxes;
    for (std::size_t v = 0; v < mesh.vertices.size(); ++v) {
        const glm::vec3 at = origin + mesh.vertices[v].position;
        if (v % kBoxVertices == 0)
            boxes.push_back({at, at});
        else
            boxes.back() = {glm::min(boxes.back().min, at), glm::max(boxes.back().max, at)};
    }
    return boxes;
}

// A route east 100 m, then north 60 m: an arrow 20 m into each leg and every 40 m on while the leg
// lasts, and a strip down each leg, every box lying along its own leg.
TEST(RouteMarkModel, EachBoxLiesOnItsLegWhereItsOwnObjectWould) {
    const std::vector<glm::vec3> path = {{0, 0, 0}, {100, 0, 0}, {100, 0, 60}};
    const struct {
        const char* name;
        std::vector<RouteBox> boxes;
        std::vector<Bounds> expected;
    } cases[] = {
        {"arrows",
         GuideArrows(path, 40.0f),
         {{{18.5f, 0.035f, -0.4f}, {21.5f, 0.085f, 0.4f}},
          {{58.5f, 0.035f, -0.4f}, {61.5f, 0.085f, 0.4f}},
          {{99.6f, 0.035f, 18.5f}, {100.4f, 0.085f, 21.5f}}}},
        {"strips",
         PathStrips(path),
         {{{0.0f, 0.03f, -0.45f}, {100.0f, 0.07f, 0.45f}}, {{99.55f, 0.03f, 0.0f}, {100.45f, 0.07f, 60.0f}}}},
    };
    for (const auto& c : cases) {
        const glm::vec3 origin = MiddleOf(c.boxes);
        const auto model = RouteBoxModel(
            c.name, [&c] { return c.boxes; }, origin);
        ASSERT_TRUE(model->recipe) << c.name << ": made when first read";
        const Model& built = model->Built();
        ASSERT_EQ(built.lods.size(), 1u) << c.name;
        const Mesh& kept = *built.lods.front().mesh;
        EXPECT_TRUE(kept.vertices.empty() && kept.indices.empty())
            << c.name << ": no arrays beside the GPU's";

        const Mesh mesh = kept.WithArrays();
        EXPECT_TRUE(CheckMesh(mesh).Solid()) << c.name << ": " << CheckMesh(mesh).Describe();
        EXPECT_EQ(mesh.indices.size(), c.expected.size() * 36) << c.name << ": twelve triangles a box";
        const std::vector<Bounds> boxes = BoxBounds(mesh, origin);
        ASSERT_EQ(boxes.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(boxes[i].min[axis], c.expected[i].min[axis], 1e-4f) << c.name << " box " << i;
                EXPECT_NEAR(boxes[i].max[axis], c.expected[i].max[axis], 1e-4f) << c.name << " box " << i;
            }
        // White, so the material alone colours it, as it did each box; and culling never drops a corner.
        for (const ModelVertex& v : mesh.vertices) {
            EXPECT_EQ(v.Color(), glm::vec4(1.0f)) << c.name;
            EXPECT_LE(glm::length(v.position), built.boundingRadius) << c.name;
        }
    }
}

// A route whose legs are all shorter than the first arrow's place has no arrows and draws nothing.
TEST(RouteMarkModel, ARouteTooShortForAnArrowDrawsNothing) {
    const std::vector<RouteBox> arrows = GuideArrows({{0, 0, 0}, {0, 0, 15}, {10, 0, 15}}, 40.0f);
    EXPECT_TRUE(arrows.empty());
    const auto model = RouteBoxModel(
        "none", [arrows] { return arrows; }, MiddleOf(arrows));
    ASSERT_EQ(model->Built().lods.size(), 1u);
    EXPECT_FALSE(model->Built().lods.front().mesh->Drawable());
}

} // namespace
} // namespace citybus::test
