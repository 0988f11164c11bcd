/*
 * Builds meshes with the shape functions and judges them by what CheckMesh reports, by their baked
 * colours or by their area. Each shape case fills a fresh MeshBuilder, and the mesh it hands over
 * must be solid and, where a volume is given, of that size. Another test damages copies of a good
 * box to show that CheckMesh notices. The last two cover occlusion on stacked boxes and the
 * triangulation of an outline.
 */
#include "platform/mesh/BoxShape.h"
#include "platform/mesh/Extrusion.h"
#include "platform/mesh/Lathe.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/MeshCheck.h"
#include "platform/mesh/Polygon.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace citybus {
namespace {

struct ShapeCase {
    const char* name;
    std::function<void(MeshBuilder&)> build;
    float volume; ///< m³ expected, 0 to skip
};

// Every shape alone must be a closed solid wound outwards; the volume catches a shape whose
// faces are right but whose size or placement is not.
TEST(ShapeBuilders, EveryShapeIsAClosedOutwardSolid) {
    const ShapeCase cases[] = {
        {"sharp box",
         [](MeshBuilder& b) {
             AddBox(b, {{1, 2, 3}, {2, 1, 0.5f}, 0, 1});
         },
         1.0f},
        {"rounded box",
         [](MeshBuilder& b) {
             AddBox(b, {{0, 0, 0}, {2, 1, 1}, 0.2f, 2});
         },
         0.0f},
        {"rounded box, radius over the limit",
         [](MeshBuilder& b) {
             AddBox(b, {{0, 0, 0}, {1, 1, 1}, 3.0f, 1});
         },
         0.0f},
        {"cylinder along X",
         [](MeshBuilder& b) {
             // The 32 flat sides enclose 16 * 0.5² * sin(2π/32) = 0.7804 m², times the length of 2
             // m: 1.5608, just under the 1.5708 of a round cylinder.
             AddCylinder(b, {{0, 0, 0}, 0.5f, 2.0f, 0, 32, true});
         },
         1.5608f},
        {"cylinder along Z, faceted",
         [](MeshBuilder& b) {
             AddCylinder(b, {{3, 0, 0}, 0.3f, 1.0f, 2, 6, false});
         },
         0.0f},
        {"lathe cone with a flat bottom",
         [](MeshBuilder& b) {
             AddLathe(b, {{{1.0f, 0.0f}, {0.0f, 2.0f}}, 24});
         },
         0.0f},
        {"lathe closed at both poles",
         [](MeshBuilder& b) {
             AddLathe(b, {{{0, 0}, {0.5f, 0.2f}, {0.4f, 0.8f}, {0, 1}}, 7, false});
         },
         0.0f},
        {"convex extrusion",
         [](MeshBuilder& b) {
             AddExtrusion(b, {{{0, 0}, {2, 0}, {2, 1}, {0, 1}}, 3.0f});
         },
         6.0f},
        {"concave extrusion, bevelled",
         [](MeshBuilder& b) {
             AddExtrusion(b, {{{0, 0}, {4, 0}, {4, 1}, {2, 0.5f}, {0, 1}}, 2.0f, 0.1f, 30.0f});
         },
         0.0f},
        {"clockwise outline",
         [](MeshBuilder& b) {
             AddExtrusion(b, {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1.0f});
         },
         1.0f},
        {"mirrored transform",
         [](MeshBuilder& b) {
             // A mirror reverses the winding of what passes through it, so the box is outward only
             // if the builder turns its triangles back.
             b.PushTransform(glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
             AddBox(b, {{1, 0, 0}, {1, 1, 1}, 0.1f, 1});
             b.PopTransform();
         },
         0.0f},
    };
    for (const ShapeCase& c : cases) {
        MeshBuilder builder;
        c.build(builder);
        const MeshReport report = CheckMesh(builder.Take(c.name));
        EXPECT_TRUE(report.Solid()) << c.name << ": " << report.Describe();
        if (c.volume > 0.0f) {
            EXPECT_NEAR(report.signedVolume, c.volume, c.volume * 0.02f) << c.name;
        }
    }
}

TEST(ShapeBuilders, TheCheckFindsHolesFlippedFacesAndSlivers) {
    MeshBuilder builder;
    AddBox(builder, {{0, 0, 0}, {1, 1, 1}, 0, 1});
    Mesh box = builder.Take("box");

    Mesh holed = box;
    // Three indices are one triangle; its neighbours are left with edges nothing else shares.
    holed.indices.resize(holed.indices.size() - 3);
    EXPECT_GT(CheckMesh(holed).openEdges, 0u);

    Mesh flipped = box;
    // Swapping two corners turns one triangle over, so its edges run the same way as its
    // neighbours' and no longer pair up.
    std::swap(flipped.indices[1], flipped.indices[2]);
    const MeshReport flip = CheckMesh(flipped);
    EXPECT_FALSE(flip.Solid());
    EXPECT_GT(flip.openEdges, 0u);

    // With all triangles turned over the edges pair up again, so the sign of the volume is what
    // gives it away.
    Mesh inside = box;
    for (std::size_t i = 0; i < inside.indices.size(); i += 3)
        std::swap(inside.indices[i + 1], inside.indices[i + 2]);
    EXPECT_LT(CheckMesh(inside).signedVolume, 0.0f) << "wound inwards";

    Mesh sliver = box;
    // The copy has an index of its own but the position of vertex 0, so the added triangle has
    // three different indices and no area.
    sliver.vertices.push_back(sliver.vertices[0]);
    sliver.indices.insert(sliver.indices.end(),
                          {0, 1, static_cast<std::uint32_t>(sliver.vertices.size() - 1)});
    EXPECT_EQ(CheckMesh(sliver).degenerate, 1u);

    Mesh unlit = box;
    unlit.vertices[0].SetNormal(glm::vec3(0.0f, 0.0f, 0.0f));
    unlit.vertices[1].SetColor(glm::vec4(glm::vec3(unlit.vertices[1].Color()), 0.0f));
    const MeshReport dark = CheckMesh(unlit);
    EXPECT_GT(dark.badNormals, 0u);
    EXPECT_EQ(dark.badColors, 1u);
}

TEST(ShapeBuilders, OcclusionDarkensTheGroundAndTheContactButNotTheTop) {
    MeshBuilder builder;
    builder.SetColor(glm::vec3(1.0f));
    AddBox(builder, {{0, 0.5f, 0}, {1, 1, 1}, 0, 1});           // on the ground
    AddBox(builder, {{0, 1.25f, 0}, {0.5f, 0.5f, 0.5f}, 0, 1}); // resting on the first
    builder.BakeOcclusion();
    const Mesh mesh = builder.Take("stack");
    // Each starts at the value that fails its check below, so a loop that matches no vertex cannot
    // pass.
    float groundLight = 1.0f, topLight = 0.0f, restingBottom = 1.0f;
    // A sharp box has 6 faces of 4 vertices, so the first 24 belong to the box on the ground,
    // which was added first.
    for (std::size_t i = 0; i < 24; ++i) {
        const ModelVertex& v = mesh.vertices[i];
        // The normal test leaves out the underside, so this reads the feet of the side walls.
        if (v.position.y < 0.01f && v.Normal().y > -0.5f) groundLight = std::min(groundLight, v.Color().r);
    }
    for (std::size_t i = 24; i < mesh.vertices.size(); ++i) {
        const ModelVertex& v = mesh.vertices[i];
        if (v.Normal().y > 0.5f) topLight = std::max(topLight, v.Color().r);
        if (v.Normal().y < -0.5f) restingBottom = std::min(restingBottom, v.Color().r);
    }
    EXPECT_LT(groundLight, 0.7f);
    EXPECT_GT(topLight, 0.9f);
    EXPECT_LT(restingBottom, 0.6f);
}

TEST(ShapeBuilders, EarClippingCoversConcaveOutlines) {
    // A U shape with a ninth point halfway up its straight left side.
    const std::vector<glm::vec2> outline =
        CleanOutline({{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 1.5f}});
    EXPECT_EQ(outline.size(), 8u) << "the corner on a straight side goes";
    float area = 0.0f;
    // SignedArea2 gives twice the area, hence the half. A triangle wound the wrong way would
    // subtract, and one laid across the notch would push the sum above 8.
    for (const auto& t : TriangulateOutline(outline))
        area += SignedArea2({outline[t[0]], outline[t[1]], outline[t[2]]}) * 0.5f;
    EXPECT_NEAR(area, 4.0f * 3.0f - 2.0f * 2.0f, 1e-4f);
}

} // namespace
} // namespace citybus
