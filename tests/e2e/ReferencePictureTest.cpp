// Fixed views of the real game compared with reference pictures kept in tests/e2e/reference/.
// After a deliberate change of the look, regenerate them with
//   SDL_VIDEODRIVER=offscreen CITYBUS_UPDATE_REFERENCES=1 build/release/tests/e2e/windowed_play_tests
//   --gtest_filter='ReferencePictures.*'
// and look at the new PNGs before committing them.
#include "app/WindowedLoop.h"
#include "platform/gl/PngReader.h"
#include "tests/e2e/AutoplayHarness.h"
#include "tests/support/Artifacts.h"
#include "tests/support/WindowOpen.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

namespace citybus::test {
namespace {

/// How far a picture is from its reference, tile by tile: rasteriser noise moves an edge by a
/// pixel here and there, a missing layer, light, shadow or line of text darkens or lightens a
/// whole patch.
struct PictureDifference {
    static constexpr int kTile = 24; ///< px
    double worstTile = 0.0;          ///< mean difference per channel (0..255) in the worst tile
    int worstX = 0, worstY = 0;      ///< its top-left corner
    double whole = 0.0;              ///< mean difference per channel over the picture

    static PictureDifference Of(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int width,
                                int height) {
        PictureDifference d;
        double total = 0.0;
        for (int ty = y0; ty < y0 + height; ty += kTile)
            for (int tx = x0; tx < x0 + width; tx += kTile) {
                double tile = 0.0;
                int samples = 0;
                for (int y = ty; y < std::min(ty + kTile, y0 + height); ++y)
                    for (int x = tx; x < std::min(tx + kTile, x0 + width); ++x) {
                        const std::size_t i =
                            (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                             static_cast<std::size_t>(x)) *
                            4;
                        for (int c = 0; c < 3; ++c)
                            tile += std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c]));
                        samples += 3;
                    }
                total += tile;
                tile /= std::max(samples, 1);
                if (tile > d.worstTile) d.worstTile = tile, d.worstX = tx, d.worstY = ty;
            }
        d.whole = total / (3.0 * width * height);
        return d;
    }
};

/// Caught: a patch 24 px across changed by 10 levels a channel on average (a word of text, a blob
/// shadow, a widget); passed: edges a pixel off.
constexpr double kTileTolerance = 10.0;
constexpr double kWholeTolerance = 1.5;

class ReferencePictures : public AutoplayHarness {
protected:
    struct View {
        const char* name;
        std::function<bool()> showing;
        int settleFrames;                 ///< frames after it first shows, for fades and motion to settle
        glm::ivec4 crop{0, 0, 1280, 720}; ///< x, y from the top left, width, height
        bool taken = false;
    };

    /// Compares `image` (cropped to the view) with the stored reference, or stores it when asked to.
    void Check(const View& view, const RgbaImage& image) {
        const std::filesystem::path reference =
            std::filesystem::path(CITYBUS_REFERENCE_DIR) / (std::string(view.name) + ".png");
        RgbaImage cropped;
        cropped.width = view.crop.z;
        cropped.height = view.crop.w;
        for (int y = view.crop.y; y < view.crop.y + view.crop.w; ++y) {
            const auto row =
                image.pixels.begin() +
                static_cast<std::ptrdiff_t>((static_cast<std::size_t>(y) * 1280 + view.crop.x) * 4);
            cropped.pixels.insert(cropped.pixels.end(), row, row + view.crop.z * 4);
        }
        const std::string artifact = ArtifactPath("reference_" + std::string(view.name) + ".png");
        PngWriter::Write(artifact, cropped);
        if (std::getenv("CITYBUS_UPDATE_REFERENCES")) {
            ASSERT_TRUE(PngWriter::Write(reference.string(), cropped)) << reference;
            return;
        }
        const std::optional<RgbaImage> expected = PngReader::Read(reference.string());
        ASSERT_TRUE(expected) << "no reference " << reference << " (see the top of this file)";
        ASSERT_EQ(expected->width, cropped.width);
        ASSERT_EQ(expected->height, cropped.height);
        const PictureDifference d =
            PictureDifference::Of(cropped, *expected, 0, 0, cropped.width, cropped.height);
        EXPECT_LE(d.worstTile, kTileTolerance) << view.name << ": the tile at " << d.worstX << "," << d.worstY
                                               << " differs; this run's picture is " << artifact;
        EXPECT_LE(d.whole, kWholeTolerance) << view.name;
    }
};

TEST_F(ReferencePictures, MenuStoreDrivingAndMinimapLookAsTheyDid) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowOptions options;
    options.fixedFrameSeconds = kFrame;
    options.renderScale = 1.0f; // the same pictures whatever the rasteriser's default
    WindowedLoop loop(app, options);
    ASSERT_TRUE(OpenWindow(loop, app));
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
    const auto driving = [&] {
        return Shown("GameCanvas/Driving/Controls") && app.GetPrefs().GetInt(keys::kRouteSelected) == 2;
    };
    std::vector<View> views{
        {"menu", [&] { return Shown("Canvas/Menu") && !Shown("Canvas/Consent"); }, 2},
        {"store", [&] { return Shown("Canvas/Store") && !Shown(paths::kPickerCountries); }, 2},
        {"driving", driving, 180},
        // The minimap's rectangle on its own: a tile there is small beside the whole picture.
        {"minimap", driving, 180, {20, 210, 240, 240}},
    };
    std::vector<int> seen(views.size(), -1);
    for (int frame = 0; frame < 60 * 600 && !pilot.Finished(); ++frame) {
        pilot.BeforeFrame();
        bool capture = false;
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (views[i].taken) continue;
            if (seen[i] < 0 && views[i].showing()) seen[i] = frame;
            if (seen[i] >= 0 && frame - seen[i] == views[i].settleFrames) capture = true;
        }
        if (capture) loop.CaptureNextFrame();
        if (!loop.RunFrame(kFrame)) break;
        if (!capture || !loop.LastCapture()) continue;
        for (std::size_t i = 0; i < views.size(); ++i)
            if (!views[i].taken && seen[i] >= 0 && frame - seen[i] == views[i].settleFrames) {
                views[i].taken = true;
                Check(views[i], *loop.LastCapture());
            }
        if (std::all_of(views.begin(), views.end(), [](const View& v) { return v.taken; })) break;
    }
    for (const View& view : views)
        EXPECT_TRUE(view.taken) << view.name << " never shown";
}

} // namespace
} // namespace citybus::test
