/*
 * Builds the depot scene as two models with a single level of detail each: flat painted ground,
 * and everything that stands on it. Both are put together in world-like coordinates round the
 * origin, where the yellow bay lies, and are built as soon as they are asked for.
 */
#include "scenes/models/DepotModel.h"

#include "scenes/models/BuildingModel.h"
#include "scenes/models/ModelKit.h"
#include "scenes/models/Palette.h"
#include "scenes/models/StreetFurniture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

// Needs x0 < x1 and z0 < z1: the corners then run counter-clockwise seen from above and the sheet
// faces up. Swapping one pair would turn it face down.
void Sheet(MeshBuilder& b, const glm::vec3& color, float x0, float z0, float x1, float z1, float y) {
    b.SetColor(color);
    b.AddFlatQuad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0});
    b.EndPart();
}

} // namespace

std::shared_ptr<const Model> DepotYardModel() {
    MeshBuilder b;
    Sheet(b, palette::kForest.verge, -400, -400, 400, 400, -0.02f);
    // Ground, asphalt and paint lie at −0.02, 0.004 and 0.018 m, so that overlapping sheets do not
    // flicker against each other.
    Sheet(b, palette::kAsphalt * 1.08f, -45, -40, 45, 30, 0.004f);
    // Bays: lines every 4.5 m across the yard, a yellow box where the shown bus stands.
    for (int i = -6; i <= 6; ++i) {
        const float x = 4.5f * static_cast<float>(i) - 2.25f;
        // Leaves out i = 0 and 1, whose lines at x = ∓2.25 would run beside the yellow box; the
        // nearest ones left are at ±6.75.
        if (std::abs(x) < 5.0f) continue;
        Sheet(b, palette::kPaint, x - 0.08f, -9.0f, x + 0.08f, 9.0f, 0.018f);
    }
    Sheet(b, palette::kBusBay, -2.2f, -8.0f, -2.0f, 8.0f, 0.018f);
    Sheet(b, palette::kBusBay, 2.0f, -8.0f, 2.2f, 8.0f, 0.018f);
    // The end strips fit between the side strips, from x −2 to 2, so no two yellow sheets overlap
    // at the same height.
    Sheet(b, palette::kBusBay, -2.0f, 7.8f, 2.0f, 8.0f, 0.018f);
    Sheet(b, palette::kBusBay, -2.0f, -8.0f, 2.0f, -7.8f, 0.018f);
    Sheet(b, palette::kPaint, -45.0f, 11.0f, 45.0f, 11.3f, 0.018f);
    return MakeModel("depot-yard", {{Share(b, "depot-yard"), 1e9f}});
}

std::shared_ptr<const Model> DepotBuildingsModel() {
    MeshBuilder b;
    // The shed: brick walls, a shallow gable roof, three tall doorways onto the yard.
    const float shedZ = -26.0f, width = 42.0f, depth = 20.0f, height = 8.0f;
    PaintBox(b, {0.66f, 0.38f, 0.3f}, {0, height * 0.5f, shedZ}, {width, height, depth});
    // The gable in side view: eaves 0.6 m beyond the front and back walls, the ridge at 11.2 m.
    // The eaves start 0.1 m below the wall tops so that no gap shows between wall and roof.
    PaintSideExtrusion(b, {0.44f, 0.47f, 0.5f},
                       {{shedZ - depth * 0.5f - 0.6f, height - 0.1f},
                        {shedZ + depth * 0.5f + 0.6f, height - 0.1f},
                        {shedZ, height + 3.2f}},
                       width + 1.0f);
    for (int bay = -1; bay <= 1; ++bay) {
        const float x = 13.0f * static_cast<float>(bay);
        PaintBox(b, palette::kTrim * 0.5f, {x, 2.9f, shedZ + depth * 0.5f}, {9.0f, 5.8f, 0.1f});
        PaintBox(b, palette::kIndicator, {x, 6.3f, shedZ + depth * 0.5f + 0.05f}, {9.6f, 0.35f, 0.1f});
    }
    PaintBox(b, palette::kSignBlue, {0, 7.2f, shedZ + depth * 0.5f + 0.08f}, {12.0f, 1.1f, 0.12f});
    // Its front is 0.03 m ahead of the blue board's, which keeps the two faces apart.
    PaintBox(b, palette::kSignWhite, {0, 7.2f, shedZ + depth * 0.5f + 0.15f}, {10.0f, 0.5f, 0.04f});
    // An office block to one side, town houses and shops beyond the fence.
    BuildingLot office;
    office.ground = {-36.0f, 0, -4.0f};
    office.width = 16.0f;
    office.depth = 12.0f;
    office.height = 13.0f;
    office.yaw = 90.0f;
    office.seed = 11;
    AppendBuilding(b, nullptr, office, 0);
    // Each row is x, z and width; height, district and seed follow from the index, giving heights
    // of 12, 18 and 24 m.
    const float lots[][3] = {{30.0f, -52.0f, 20.0f}, {-4.0f, -54.0f, 26.0f}, {-40.0f, -50.0f, 16.0f}};
    for (int i = 0; i < 3; ++i) {
        BuildingLot lot;
        lot.ground = {lots[i][0], 0, lots[i][1]};
        lot.width = lots[i][2];
        lot.depth = 14.0f;
        lot.height = 12.0f + 6.0f * static_cast<float>(i);
        lot.district = i == 1 ? District::Shops : District::Houses;
        lot.seed = 40u + static_cast<unsigned>(i) * 9u;
        AppendBuilding(b, nullptr, lot, 0);
    }
    // Fence along the yard's back and sides, lamps and trees at its edge.
    for (float x = -40.0f; x <= 40.0f; x += 10.0f) {
        // Nine 10 m lengths meet end to end from x −45 to 45, the width of the asphalt.
        PaintBox(b, palette::kKerb, {x, 0.3f, -39.0f}, {10.0f, 0.6f, 0.3f});
        PaintBox(b, palette::kPole, {x, 1.2f, -39.0f}, {0.1f, 1.4f, 0.1f});
    }
    // The lamp at x = 24 gets a half turn about its own foot, the one at −24 none, so that they
    // face each other.
    for (float x : {-24.0f, 24.0f}) {
        // Arms reach in over the yard.
        b.PushTransform(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0, 12.5f)),
                                    x > 0.0f ? 3.14159265f : 0.0f, glm::vec3(0, 1, 0)));
        AppendLamp(b);
        b.PopTransform();
    }
    const glm::vec3 trees[] = {{22, 0, -12}, {28, 0, -6}, {34, 0, -14}, {40, 0, 4},
                               {-30, 0, 16}, {18, 0, 20}, {36, 0, 22}};
    for (std::size_t i = 0; i < std::size(trees); ++i) {
        b.PushTransform(glm::translate(glm::mat4(1.0f), trees[i]));
        AppendTree(b, palette::kForest, static_cast<int>(i % 3), true, true);
        b.PopTransform();
    }
    // Share bakes these settings into the mesh, so every part has to be in the builder by then.
    OcclusionSettings occlusion;
    occlusion.groundFade = 2.0f;
    occlusion.betweenParts = false;
    return MakeModel("depot", {{Share(b, "depot", &occlusion), 1e9f}});
}

} // namespace citybus
