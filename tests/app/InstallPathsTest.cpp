/*
 * Checks how the game picks its content folder from a flag and an ordered candidate list, and that
 * the icon renders as a tile with clear corners.
 */
#include "app/InstallPaths.h"
#include "app/GameIcon.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace citybus {
namespace {

namespace fs = std::filesystem;

// Writes the least these tests need for a folder to count as content: a catalogue.json holding an
// empty object. The stream is a temporary, so the file is closed before any lookup runs.
void MakeContent(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "catalogue.json") << "{}";
}

TEST(InstallPaths, ContentIsTheFirstCandidateHoldingACatalogueAndTheFlagWins) {
    test::TempDir temp;
    const fs::path beside = fs::path(temp.Path()) / "bin" / "content";
    const fs::path installed = fs::path(temp.Path()) / "share" / "citybus" / "content";
    const std::vector<std::string> candidates{beside.string(), installed.string()};
    std::string error;

    fs::create_directories(beside); // an empty folder beside the binary is not content
    MakeContent(installed);
    EXPECT_EQ(ResolveContentDirectory("", candidates, error), installed.string());
    // Now both candidates hold a catalogue, so the order of the list decides.
    MakeContent(beside);
    EXPECT_EQ(ResolveContentDirectory("", candidates, error), beside.string());
    // The flag's folder is never created here, yet it comes back as given.
    EXPECT_EQ(ResolveContentDirectory("/my/content", candidates, error), "/my/content");
}

TEST(InstallPaths, NoContentNamesEveryPlaceLookedIn) {
    std::string error;
    EXPECT_EQ(ResolveContentDirectory("", {"/nowhere/a", "/nowhere/b"}, error), "");
    EXPECT_EQ(error, "no game content found; looked in /nowhere/a /nowhere/b (use --content DIR)");
}

TEST(InstallPaths, AnInstalledBinaryLooksBesideItselfThenInTheShareDirectoryAboveIt) {
    const std::vector<std::string> candidates = ContentCandidates("/opt/game/bin");
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], "/opt/game/bin/content");
    EXPECT_EQ(candidates[1], "/opt/game/share/citybus/content");
}

TEST(GameIcon, TheTileFillsTheMiddleAndLeavesTheCornersClear) {
    const RgbaImage icon = GameIcon::Render(32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u * 4u);
    EXPECT_EQ(icon.pixels[3], 0) << "top left corner is outside the rounded tile";
    // Alpha is the last of four bytes per pixel: (16 * 32 + 16) * 4 + 3 = 2115.
    EXPECT_EQ(icon.pixels[(16 * 32 + 16) * 4 + 3], 255);
    EXPECT_NE(GameIcon::Svg().find("viewBox=\"0 0 256 256\""), std::string::npos);
}

} // namespace
} // namespace citybus
