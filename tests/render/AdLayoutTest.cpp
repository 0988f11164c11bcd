/*
 * Runs four banner shapes through AdLayout::Badge and checks the badge's height and that it never
 * leaves its banner.
 */
#include "platform/gl/AdLayout.h"

#include <gtest/gtest.h>

namespace citybus::test {
namespace {

TEST(AdLayout, TheBadgeStaysInsideItsBannerAtEverySize) {
    struct Row {
        const char* name;
        glm::vec4 rect;
        float height; // of the badge
    };
    // The heights 42 of 50 and 16.8 of 20 are both 84 percent, yet a 250 high banner still expects
    // 42, and one only 40 wide expects 20.
    const Row rows[] = {
        {"strip banner: nearly its height", {480, 0, 320, 50}, 42.0f},
        {"medium rectangle: a corner tag", {0, 470, 300, 250}, 42.0f},
        {"thin strip", {0, 0, 200, 20}, 16.8f},
        {"narrow and tall: as wide as the banner allows", {0, 0, 40, 250}, 20.0f},
    };
    for (const Row& row : rows) {
        AdOverlay ad;
        ad.rect = row.rect;
        const glm::vec4 badge = AdLayout::Badge(ad);
        EXPECT_NEAR(badge.w, row.height, 1e-4f) << row.name;
        EXPECT_GE(badge.x, row.rect.x) << row.name;
        EXPECT_GE(badge.y, row.rect.y) << row.name;
        // Rects hold x, y, width and height, so the strip's far edges are 480 + 320 = 800 and 0 +
        // 50 = 50.
        EXPECT_LE(badge.x + badge.z, row.rect.x + row.rect.z) << row.name;
        EXPECT_LE(badge.y + badge.w, row.rect.y + row.rect.w) << row.name;
    }
}

} // namespace
} // namespace citybus::test
