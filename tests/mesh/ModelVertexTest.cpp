/*
 * Checks how closely a ModelVertex gives back the normal and colour it was built from, and that
 * storing them again loses nothing more. The first test builds single vertices and allows a small
 * error. The second sends one quad through MeshBuilder twice and allows none.
 */
#include "platform/mesh/MeshBuilder.h"
#include "platform/render/Mesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace citybus::test {
namespace {

TEST(ModelVertexTest, PackedNormalsAndColoursComeBackAsCloseAsTheScreenShows) {
    struct Case {
        const char* what;
        glm::vec3 normal;
        glm::vec4 color, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"up, white", {0, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {"down, black", {0, -1, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"slanted, a baked grey",
         glm::normalize(glm::vec3(0.3f, -0.8f, 0.52f)),
         {0.35f, 0.4f, 0.45f, 0.5f},
         {0.35f, 0.4f, 0.45f, 0.5f}},
        {"out of range, clamped", {0, 0, 1}, {1.4f, -0.2f, 0.5f, 2.0f}, {1, 0, 0.5f, 1}},
        {"not a number, stored as nothing", {1, 0, 0}, {nan, 0.5f, 0.5f, 1}, {0, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModelVertex v({1.0f, 2.0f, 3.0f}, c.normal, c.color);
        EXPECT_EQ(v.position, glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_LT(glm::length(v.Normal() - c.normal), 1e-4f);
        // The bound is half a step of 1/255 plus a little for float error: 0.35 * 255 = 89.25
        // rounds to 89, which reads back as 0.3490, off by 0.0010 where 0.0020 is allowed. A NaN
        // coming back would fail as well.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v.Color()[i], c.expected[i], 0.5f / 255.0f + 1e-6f) << "channel " << i;
    }
}

TEST(ModelVertexTest, AMeshAppendedAgainKeepsItsColoursAndNormalsExactly) {
    // Packing once is all the rounding there is: a built mesh copied into another comes out the same.
    MeshBuilder builder;
    builder.SetColor(glm::vec3(0.123f, 0.456f, 0.789f));
    builder.AddFlatQuad({0, 0, 0}, {1, 0, 0}, {1, 0.3f, 1}, {0, 0.3f, 1});
    builder.BakeOcclusion();
    const Mesh first = builder.Take("first");
    // Take must have left the builder empty, or the second mesh would hold more vertices than the
    // first.
    builder.Append(first);
    const Mesh second = builder.Take("second");
    ASSERT_EQ(second.vertices.size(), first.vertices.size());
    for (std::size_t i = 0; i < first.vertices.size(); ++i) {
        EXPECT_EQ(second.vertices[i].Color(), first.vertices[i].Color()) << i;
        EXPECT_EQ(second.vertices[i].Normal(), first.vertices[i].Normal()) << i;
    }
}

} // namespace
} // namespace citybus::test
