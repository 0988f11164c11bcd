/*
 * Builds city layouts from a world description and checks the blocks and lots that come out. Two
 * tests use a small synthetic grid, one with overlapping districts and one with none, to pin which
 * kind each block gets and how much is built on it. The last takes the shipped content and checks
 * the geometry of every lot. Lots refer to their block by its index in the layout's list, which
 * runs column by column.
 */
#include "scenes/WorldLayout.h"
#include "scenes/Content.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>

namespace citybus {
namespace {

/// A grid of 4 × 4 nodes (3 × 3 blocks) with the shipped street sizes.
WorldContent SmallGrid() {
    WorldContent world;
    // These count street nodes, so there is one block fewer each way.
    world.columns = world.rows = 4;
    world.spacing = 200.0f;
    world.roadWidth = 12.0f;
    world.origin = {0.0f, 0.0f};
    world.scenerySeed = 3;
    world.buildingsPerBlock = 6;
    world.treesPerBlock = 8;
    return world;
}

/// Block (c, r) of `SmallGrid`, which lays its blocks column by column.
const BlockLayout& BlockAt(const WorldLayout& layout, int c, int r) {
    // The 3 is the number of blocks in a column of the 4-node grid: block (2, 1) is at 2 * 3 + 1 =
    // 7. A grid of another size needs its own factor.
    return layout.blocks[static_cast<std::size_t>(c * 3 + r)];
}

// Whether a box lies within a square of side `across`, judged on the ground plane only. The extra
// millimetre lets a box that touches the edge pass despite rounding.
bool Inside(const glm::vec3& centre, const glm::vec3& size, const glm::vec3& square, float across) {
    const float half = across * 0.5f + 1e-3f;
    return centre.x - size.x * 0.5f >= square.x - half && centre.x + size.x * 0.5f <= square.x + half &&
           centre.z - size.z * 0.5f >= square.z - half && centre.z + size.z * 0.5f <= square.z + half;
}

TEST(WorldLayout, LaterDistrictsWinAndEachBuildsItsOwnKind) {
    WorldContent world = SmallGrid();
    // Corners are block indices and both are included. "All" covers the nine blocks, "Works" then
    // takes the three of column 2 and "Green" the middle one, which leaves five for houses. The
    // last two numbers are the buildings and trees per block, used in place of the grid's 6 and 8.
    world.districts = {{"All", DistrictKind::Houses, {0, 0}, {2, 2}, 8, 12},
                       {"Works", DistrictKind::Industry, {2, 0}, {2, 2}, 4, 2},
                       {"Green", DistrictKind::Park, {1, 1}, {1, 1}, 0, 30}};
    const WorldLayout layout = BuildWorldLayout(world);
    ASSERT_EQ(layout.blocks.size(), 9u);
    EXPECT_EQ(BlockAt(layout, 0, 0).district, DistrictKind::Houses);
    EXPECT_EQ(BlockAt(layout, 1, 2).district, DistrictKind::Houses);
    EXPECT_EQ(BlockAt(layout, 2, 1).district, DistrictKind::Industry);
    EXPECT_EQ(BlockAt(layout, 1, 1).district, DistrictKind::Park);

    std::map<int, int> buildings, trees;
    for (const LotLayout& lot : layout.lots) {
        const BlockLayout& block = layout.blocks[static_cast<std::size_t>(lot.block)];
        EXPECT_EQ(lot.district, block.district);
        // Tallies the lot under its block in one of the two maps; a block never counted reads as 0
        // further down.
        ++(lot.tree ? trees : buildings)[lot.block];
        if (block.district == DistrictKind::Industry && !lot.tree) {
            // The longer side is taken because a shed may lie along either axis.
            EXPECT_GE(std::max(lot.size.x, lot.size.z), 36.0f) << "a shed of the works is wide";
        }
        if (block.district != DistrictKind::Park || !lot.tree) continue;
        // The park's trees keep off its crossing paths and out of its pond.
        const glm::vec3 local = lot.centre - block.centre;
        EXPECT_GT(std::abs(local.x), kParkPath * 0.5f);
        EXPECT_GT(std::abs(local.z), kParkPath * 0.5f);
        // The pond's centre is measured from the corner of the buildable square, so half the side
        // is taken off to match `local`, which is measured from the block's middle.
        const glm::vec2 pond = ParkPondCentre(block.buildable) - glm::vec2(block.buildable * 0.5f);
        EXPECT_GT(glm::length(glm::vec2(local.x, local.z) - pond), ParkPondRadius(block.buildable));
    }
    // Index 4 is the park at (1, 1), 0 the houses at (0, 0) and 7 the works at (2, 1).
    EXPECT_EQ(buildings[4], 0) << "a park has no buildings";
    EXPECT_GT(trees[4], 20);
    EXPECT_EQ(buildings[0], 8);
    EXPECT_EQ(trees[0], 12);
    EXPECT_EQ(buildings[7], 4);
}

TEST(WorldLayout, BlocksInNoDistrictGrowFromTowersInTheMiddleToHousesAtTheEdge) {
    WorldContent world = SmallGrid();
    world.columns = world.rows = 6;
    const WorldLayout layout = BuildWorldLayout(world);
    ASSERT_EQ(layout.blocks.size(), 25u);
    // Six nodes a side give five blocks a column, so (2, 2) is at 2 * 5 + 2 = 12; `BlockAt` does
    // not fit this grid.
    EXPECT_EQ(layout.blocks[12].district, DistrictKind::Downtown); // block (2, 2), the middle
    EXPECT_EQ(layout.blocks[2].district, DistrictKind::Shops);     // block (0, 2)
    EXPECT_EQ(layout.blocks[0].district, DistrictKind::Houses);    // a corner
    int buildings = 0;
    for (const LotLayout& lot : layout.lots)
        buildings += lot.tree ? 0 : 1;
    EXPECT_EQ(buildings, 25 * 6);
}

// Nothing of the shipped city stands on a street or a pavement, and no two buildings overlap.
TEST(WorldLayout, ShippedCityKeepsEveryLotOnItsBlockAndEveryBuildingApart) {
    std::string error;
    const auto content = LoadContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    const WorldLayout layout = BuildWorldLayout(content->world);
    std::map<DistrictKind, int> kinds;
    for (const BlockLayout& block : layout.blocks)
        ++kinds[block.district];
    EXPECT_EQ(kinds.size(), 5u) << "towers, shops, houses, works and parks";

    std::map<int, std::vector<const LotLayout*>> byBlock;
    for (const LotLayout& lot : layout.lots) {
        const BlockLayout& block = layout.blocks[static_cast<std::size_t>(lot.block)];
        // A tree may stand anywhere on its block, but a building must keep to the buildable
        // square.
        EXPECT_TRUE(Inside(lot.centre, lot.size, block.centre, lot.tree ? block.size : block.buildable))
            << "lot at " << lot.centre.x << ", " << lot.centre.z;
        EXPECT_NEAR(lot.centre.y, lot.size.y * 0.5f, 1e-3f) << "stands on the ground";
        if (!lot.tree) byBlock[lot.block].push_back(&lot);
    }
    for (const auto& [block, lots] : byBlock)
        for (std::size_t i = 0; i < lots.size(); ++i)
            for (std::size_t j = i + 1; j < lots.size(); ++j) {
                // Distance between centres less half of both sizes, per axis. Centres 10 m apart
                // with widths 8 and 10 leave 10 - 9 = 1 m. A gap on one ground axis is enough to
                // keep two buildings apart, and walls that just touch give 0 and pass.
                const glm::vec3 gap =
                    glm::abs(lots[i]->centre - lots[j]->centre) - (lots[i]->size + lots[j]->size) * 0.5f;
                EXPECT_TRUE(gap.x >= 0.0f || gap.z >= 0.0f)
                    << "block " << block << ": buildings " << i << " and " << j << " overlap";
            }
}

} // namespace
} // namespace citybus
