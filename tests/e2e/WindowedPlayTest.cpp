#include "app/PlayerControls.h"
#include "app/WindowedLoop.h"
#include "platform/ads/AdPlatform.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/gl/PngWriter.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdl/SdlInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Text.h"
#include "play/Timer.h"
#include "tests/e2e/AutoplayHarness.h"
#include "tests/support/Artifacts.h"
#include "tests/support/WindowOpen.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

namespace citybus::test {
namespace {

/// Distinct colours among a grid of samples, coarsened so that shading noise does not count.
std::size_t DistinctColours(const RgbaImage& image) {
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 12)
        for (int x = 0; x < image.width; x += 12) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            colours.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                           (image.pixels[i + 2] >> 4));
        }
    return colours.size();
}

/// The share of pixels that are black, below the ad banner's band at the top.
float BlackShare(const RgbaImage& image) {
    constexpr int kBannerRows = 70;
    std::size_t black = 0;
    std::size_t all = 0;
    for (int y = kBannerRows; y < image.height; y += 4)
        for (int x = 0; x < image.width; x += 4) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            ++all;
            if (image.pixels[i] < 20 && image.pixels[i + 1] < 20 && image.pixels[i + 2] < 20) ++black;
        }
    return all ? static_cast<float>(black) / static_cast<float>(all) : 1.0f;
}

class WindowedPlay : public AutoplayHarness {
protected:
    void SetUp() override {
        // Asked for by name: without a display the game refuses SDL's silent offscreen fallback.
        // A caller's choice (the Xvfb run's x11) wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AutoplayHarness::SetUp();
    }
    /// Straight to the driving scene of the first country's first city.
    void LoadGamePlay() {
        app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        app.LoadSceneAsync("GamePlay");
    }
};

// The whole loop in a real window: each screen a person passes through is saved as a picture.
TEST_F(WindowedPlay, AWholeLoopShowsRealPicturesOfEveryScreen) {
    WindowOptions options;
    options.fixedFrameSeconds = kFrame;
    WindowedLoop loop(app, options);
    ASSERT_TRUE(OpenWindow(loop, app));
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});

    struct Screen {
        const char* name;
        std::function<bool()> showing;
        bool taken = false;
    };
    auto boarding = [this] {
        GameObject* bus = app.GetScene().FindWithTag("Player");
        return bus && app.GetPrefs().GetInt(keys::kRouteSelected) == 2 &&
               bus->GetComponent<PlayerController>()->iSCutScene;
    };
    std::vector<Screen> screens{
        {"menu", [&] { return Shown("Canvas/Menu") && !Shown("Canvas/Consent"); }},
        {"store", [&] { return Shown("Canvas/Store"); }},
        {"picker", [&] { return Shown(paths::kPickerCountries); }},
        {"route_board", [&] { return Shown(paths::kRouteBoard); }},
        // The start stop's bay and sign ahead, seen from the chase camera on the way in.
        {"bay",
         [&] {
             const GameObject* label = app.GetScene().FindByPath("GameCanvas/Driving/Distance/Text");
             const std::string text = label ? label->GetComponent<Text>()->text : "";
             return text == "Bus stop 30 m";
         }},
        {"bay_lit",
         [&] { return Shown("Routes/City2/CityBusStartStop/BayLit") && !Shown(paths::kRouteBoard); }},
        {"boarding", boarding},
        {"driving",
         [&] {
             return Shown("GameCanvas/Driving/Controls") && app.GetPrefs().GetInt(keys::kRouteSelected) == 2;
         }},
        {"success", [&] { return Shown(paths::kComplete); }},
    };
    const std::filesystem::path artifacts = std::filesystem::path(CITYBUS_ARTIFACT_DIR);
    std::filesystem::create_directories(artifacts);
    for (int frame = 0; frame < 60 * 600 && !pilot.Finished(); ++frame) {
        pilot.BeforeFrame();
        Screen* due = nullptr;
        for (Screen& screen : screens)
            if (!screen.taken && screen.showing()) due = &screen;
        if (due) loop.CaptureNextFrame();
        if (!loop.RunFrame(kFrame)) break;
        if (due && loop.LastCapture()) {
            due->taken = true;
            const RgbaImage& image = *loop.LastCapture();
            EXPECT_TRUE(
                PngWriter::Write((artifacts / (std::string("game_") + due->name + ".png")).string(), image));
            EXPECT_GE(DistinctColours(image), 8u) << due->name << " looks blank";
        }
    }
    EXPECT_TRUE(pilot.PaidOut()) << State();
    for (const Screen& screen : screens)
        EXPECT_TRUE(screen.taken) << screen.name << " never shown";
}

// A real click on the Play button's rectangle (1280×720 window, canvas y up) and keys at the wheel.
TEST_F(WindowedPlay, AClickOnPlayReachesTheStoreAndTheThrottleKeyMovesTheBus) {
    WindowOptions options;
    options.fixedFrameSeconds = kFrame;
    WindowedLoop loop(app, options);
    ASSERT_TRUE(OpenWindow(loop, app));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ApplyPlayerControls(app);
            loop.RunFrame(kFrame);
        }
    };
    frames(5);
    loop.GetInput().PushClick({760.0f, 720.0f - 260.0f}); // the consent dialog's Accept
    frames(5);
    ASSERT_FALSE(Shown("Canvas/Consent"));
    loop.GetInput().PushClick({640.0f, 720.0f - 380.0f}); // Play
    frames(60 * 3);
    EXPECT_TRUE(Shown("Canvas/Store"));

    // Straight to the driving scene, past the intro, then hold the throttle key.
    LoadGamePlay();
    frames(60 * 20);
    GameObject* bus = app.GetScene().FindWithTag("Player");
    ASSERT_TRUE(bus);
    ASSERT_TRUE(bus->GetComponent<VehicleController>()->IsEngineRunning());
    const glm::vec3 before = bus->GetTransform().GetPosition();
    ASSERT_TRUE(loop.GetInput().PushKey("Up", true));
    frames(60 * 3);
    loop.GetInput().PushKey("Up", false);
    EXPECT_GT(glm::length(bus->GetTransform().GetPosition() - before), 5.0f);
}

// Paused while driving: the pause panel lists the controls as bound, and its SETTINGS button opens
// the settings screen over the drive; both are saved as pictures to look at.
TEST_F(WindowedPlay, ThePausePanelShowsTheControlsAndOpensTheSettings) {
    WindowOptions options;
    options.vsync = false;
    WindowedLoop loop(app, options);
    ASSERT_TRUE(OpenWindow(loop, app));
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
    for (int frame = 0; frame < 60 * 120 && !Shown("GameCanvas/Driving/Controls"); ++frame) {
        pilot.BeforeFrame();
        loop.RunFrame(kFrame);
    }
    ASSERT_TRUE(Shown("GameCanvas/Driving/Controls")) << State();
    const std::filesystem::path artifacts = std::filesystem::path(CITYBUS_ARTIFACT_DIR);
    std::filesystem::create_directories(artifacts);
    const auto picture = [&](const char* name) {
        loop.CaptureNextFrame();
        loop.RunFrame(kFrame);
        ASSERT_TRUE(loop.LastCapture());
        EXPECT_TRUE(PngWriter::Write((artifacts / name).string(), *loop.LastCapture()));
    };
    app.QueueButtonPress(paths::kPauseButton);
    for (int i = 0; i < 3; ++i)
        loop.RunFrame(kFrame);
    ASSERT_TRUE(Shown("GameCanvas/Pause")) << State();
    // The pause brings a full-screen ad; Enter closes it, as its close button would.
    const auto fullScreenAd = [this] {
        for (const AdOverlay& ad : AdPlatform::Of(app).Network().OnScreen())
            if (ad.kind != AdOverlay::Kind::Banner) return true;
        return false;
    };
    for (int i = 0; i < 60 * 3 && !fullScreenAd(); ++i)
        loop.RunFrame(kFrame);
    ASSERT_TRUE(fullScreenAd());
    ASSERT_TRUE(loop.GetInput().PushKey("Return", true));
    loop.GetInput().PushKey("Return", false);
    for (int i = 0; i < 3; ++i)
        loop.RunFrame(kFrame);
    EXPECT_FALSE(fullScreenAd()) << "Enter closed the ad";
    EXPECT_TRUE(Shown("GameCanvas/Pause")) << "and pressed nothing under it";
    GameObject* list = app.GetScene().FindByPath("GameCanvas/Pause/Controls/List");
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list->GetComponent<Text>()->text.find("Accelerate: Up / W"), std::string::npos);
    picture("game_pause.png");
    app.QueueButtonPress("GameCanvas/Pause/Settings");
    for (int i = 0; i < 3; ++i)
        loop.RunFrame(kFrame);
    EXPECT_TRUE(Shown("GameCanvas/Settings"));
    EXPECT_FALSE(Shown("GameCanvas/Pause"));
    picture("game_settings.png");
    // Escape leaves the settings, back to the pause panel.
    ASSERT_TRUE(loop.GetInput().PushKey("Escape", true));
    loop.GetInput().PushKey("Escape", false);
    for (int i = 0; i < 3; ++i)
        loop.RunFrame(kFrame);
    EXPECT_TRUE(Shown("GameCanvas/Pause")) << "back to the pause panel, still paused";
    EXPECT_FALSE(Shown("GameCanvas/Settings"));
}

// The intro shows the world: a camera draws the 3D view on every frame, the dip to black at the seat
// swap lasts at most a second, and the driving HUD comes with the controls. Then the cockpit view and
// the failure panel's reason, as pictures.
TEST_F(WindowedPlay, TheIntroShowsTheWorldWithAtMostASecondOfBlack) {
    WindowOptions options;
    options.fixedFrameSeconds = kFrame;
    WindowedLoop loop(app, options);
    ASSERT_TRUE(OpenWindow(loop, app));
    LoadGamePlay();
    for (int i = 0; i < 3 && app.GetScene().GetName() != "GamePlay"; ++i)
        loop.RunFrame(kFrame);
    ASSERT_EQ(app.GetScene().GetName(), "GamePlay");
    const std::filesystem::path artifacts = std::filesystem::path(CITYBUS_ARTIFACT_DIR);
    std::filesystem::create_directories(artifacts);

    int frame = 0;
    int blackFrames = 0;  ///< frames more than 90 % black, after the first second
    int longestBlack = 0; ///< the longest run of them
    int run = 0;
    float lightest = 1.0f;
    bool hudEarly = false; ///< a dashboard piece showed before the controls
    // The intro takes the controls away on its second frame and gives them back at its end.
    bool cutScene = false;
    auto introOver = [&] { return cutScene && Shown("GameCanvas/Driving/Controls"); };
    for (; frame < 60 * 30 && !introOver(); ++frame) {
        loop.CaptureNextFrame();
        ASSERT_TRUE(loop.RunFrame(kFrame));
        ASSERT_TRUE(loop.LastCapture());
        GameObject* bus = app.GetScene().FindWithTag("Player");
        cutScene = cutScene || (bus && bus->GetComponent<PlayerController>()->iSCutScene);
        if (introOver()) break;
        if (cutScene)
            hudEarly = hudEarly || Shown("GameCanvas/Driving/Clock") || Shown("GameCanvas/Driving/MiniMap");
        const float black = BlackShare(*loop.LastCapture());
        if (frame == 60 * 4) {
            EXPECT_TRUE(PngWriter::Write((artifacts / "game_intro.png").string(), *loop.LastCapture()));
        }
        if (frame < 60) continue;
        lightest = std::min(lightest, black);
        run = black > 0.9f ? run + 1 : 0;
        blackFrames += black > 0.9f ? 1 : 0;
        longestBlack = std::max(longestBlack, run);
    }
    ASSERT_TRUE(introOver()) << "the intro never handed over";
    EXPECT_GT(frame, 60 * 10) << "the intro plays";
    EXPECT_LT(lightest, 0.5f) << "the world shows";
    EXPECT_LE(longestBlack, 66) << "at most a second of black (and the fade's edges)";
    EXPECT_EQ(blackFrames, longestBlack) << "one dip only";
    EXPECT_FALSE(hudEarly) << "the dashboard comes with the controls";
    for (int i = 0; i < 5; ++i)
        loop.RunFrame(kFrame);
    EXPECT_TRUE(Shown("GameCanvas/Driving/Speedometer"));
    // No countdown until a route is chosen: "00 : 00" on the way to the first stop reads as time up.
    EXPECT_FALSE(Shown("GameCanvas/Driving/Clock"));
    Timer* countdown = app.GetScene().FindObjectOfType<Timer>();
    ASSERT_TRUE(countdown);
    countdown->gameTime = 120.0f;
    countdown->isTimeStart = true;
    loop.RunFrame(kFrame);
    EXPECT_TRUE(Shown("GameCanvas/Driving/Clock"));
    countdown->isTimeStart = false;

    // The driver's seat: two presses of the camera key.
    for (int press = 0; press < 2; ++press) {
        ASSERT_TRUE(loop.GetInput().PushKey("C", true));
        loop.RunFrame(kFrame);
        loop.GetInput().PushKey("C", false);
        loop.RunFrame(kFrame);
    }
    loop.CaptureNextFrame();
    loop.RunFrame(kFrame);
    ASSERT_TRUE(loop.LastCapture());
    EXPECT_TRUE(PngWriter::Write((artifacts / "game_cockpit.png").string(), *loop.LastCapture()));

    // A failure, and the panel says why.
    app.GetScene().FindWithTag("Player")->GetComponent<PlayerController>()->pessengerComfort = 0.0f;
    for (int i = 0; i < 5; ++i)
        loop.RunFrame(kFrame);
    ASSERT_TRUE(Shown(paths::kFailed));
    loop.CaptureNextFrame();
    loop.RunFrame(kFrame);
    ASSERT_TRUE(loop.LastCapture());
    EXPECT_TRUE(PngWriter::Write((artifacts / "game_failed.png").string(), *loop.LastCapture()));
}

// The bus stands still on its wheels with the engine running: drawn between its last two physics
// steps at 60 frames a second, it keeps to the same pixels frame after frame (no shimmer from
// resting contact or from the blend), and the chase camera with it.
TEST_F(WindowedPlay, AStillBusDrawsAtTheSamePixelsEveryFrame) {
    WindowOptions options;
    options.fixedFrameSeconds = kFrame;
    WindowedLoop loop(app, options);
    ASSERT_TRUE(OpenWindow(loop, app));
    LoadGamePlay();
    for (int i = 0; i < 60 * 20; ++i)
        loop.RunFrame(kFrame);
    GameObject* bus = app.GetScene().FindWithTag("Player");
    ASSERT_TRUE(bus);
    ASSERT_TRUE(bus->GetComponent<VehicleController>()->IsEngineRunning());
    // Only the bus is drawn, so traffic and walkers passing by (their shadows too), and the
    // dashboard's own motion, do not count.
    const auto offBus = [bus](Component& c) {
        return !c.GetTransform().IsChildOf(bus->GetTransform()) && &c.GetGameObject() != bus;
    };
    for (MeshRenderer* renderer : app.GetScene().FindObjectsOfType<MeshRenderer>())
        if (offBus(*renderer)) renderer->SetEnabled(false);
    for (BlobShadow* shadow : app.GetScene().FindObjectsOfType<BlobShadow>())
        if (offBus(*shadow)) shadow->SetEnabled(false);
    app.GetScene().FindByPath("GameCanvas")->SetActive(false);
    for (int i = 0; i < 12; ++i) // the minimap's picture, redrawn ten times a second, catches up
        loop.RunFrame(kFrame);
    const auto capture = [&] {
        loop.CaptureNextFrame();
        loop.RunFrame(kFrame);
        return loop.LastCapture().value_or(RgbaImage{});
    };
    const glm::vec3 at = bus->GetTransform().GetPosition();
    const RgbaImage first = capture();
    EXPECT_TRUE(PngWriter::Write(ArtifactPath("still_bus.png"), first));
    EXPECT_GE(DistinctColours(first), 4u) << "the bus is in view";
    for (int frame = 1; frame <= 12; ++frame) {
        const RgbaImage next = capture();
        std::size_t changed = 0;
        for (std::size_t i = 0; i < next.pixels.size(); i += 4)
            changed += next.pixels[i] != first.pixels[i] || next.pixels[i + 1] != first.pixels[i + 1] ||
                               next.pixels[i + 2] != first.pixels[i + 2]
                           ? 1
                           : 0;
        EXPECT_EQ(changed, 0u) << "frame " << frame << ", the bus moved "
                               << glm::length(bus->GetTransform().GetPosition() - at) << " m";
    }
}

} // namespace
} // namespace citybus::test
