/*
 * Bakes the UI font through GlFontBake and checks what comes back for a good path, a missing file
 * and an empty path. Each path runs twice, once through a bake object whose result is collected
 * with Take and once through the static BakeHere, and both must give the same outcome. A bake
 * dropped without Take is covered too.
 */
#include "platform/gl/GlFontBake.h"
#include "platform/gl/GlFrameRenderer.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace citybus::test {
namespace {

TEST(FontBakeTest, BakesBothSizesOnItsWorkerOrHereOrFallsBackToTheBuiltInFont) {
    struct Case {
        const char* name;
        std::string path;
        bool fallback;
    };
    const Case cases[] = {
        {"the shipped font", GlFrameRenderer::Settings{}.fontPath, false},
        {"a missing file", "/nonexistent/font.ttf", true},
        {"no path", "", true},
    };
    for (const Case& c : cases)
        for (const bool worker : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (worker ? ", on its worker" : ", on the caller's thread"));
            std::optional<GlFontBake> bake;
            if (worker) bake.emplace(c.path);
            const GlFontBake::Fonts fonts = worker ? bake->Take() : GlFontBake::BakeHere(c.path);
            ASSERT_TRUE(fonts.atlas);
            EXPECT_EQ(fonts.fallback, c.fallback);
            EXPECT_NE(fonts.small, nullptr);
            // The large font is null exactly when the fallback is used, so code drawing with it
            // must check first; the small one is there either way.
            EXPECT_EQ(fonts.large == nullptr, c.fallback);
            EXPECT_GT(fonts.width, 0);
            EXPECT_GT(fonts.height, 0);
        }
}

TEST(FontBakeTest, ABakeNeverTakenStillEndsCleanly) {
    // A window that fails to open drops its bake unread: the worker is joined, not left running.
    GlFontBake bake(GlFrameRenderer::Settings{}.fontPath);
}

} // namespace
} // namespace citybus::test
