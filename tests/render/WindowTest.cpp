#include "app/WindowedLoop.h"
#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "platform/gl/GlModelCache.h"
#include "platform/render/BlobShadow.h"
#include "platform/sdl/SdlInput.h"
#include "state/GameSettings.h"
#include "state/SettingKeys.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/Artifacts.h"
#include "tests/support/TestApp.h"
#include "tests/support/WindowOpen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <tuple>

namespace citybus::test {
namespace {

/// Records which keys went down during Update, as game code sees them.
class KeyProbe : public ComponentOf<KeyProbe> {
    CITYBUS_COMPONENT(KeyProbe)
public:
    std::vector<Key> down;
    bool back = false;
    bool menuUp = false;
    std::vector<MenuCommand> menu;
    void Update() override {
        menuUp = menuUp || GetApp().GetInput().GetMenuCommandDown(MenuCommand::Up);
        for (int c = 0; c < static_cast<int>(MenuCommand::Count); ++c)
            if (GetApp().GetInput().GetMenuCommandDown(static_cast<MenuCommand>(c)))
                menu.push_back(static_cast<MenuCommand>(c));
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            if (GetApp().GetInput().GetKeyDown(static_cast<Key>(k))) down.push_back(static_cast<Key>(k));
        back = back || GetApp().GetInput().GetBackKeyDown();
    }
};

/// Moves its object along +X in the fixed steps, as the physics moves a body.
class StepMover : public ComponentOf<StepMover> {
    CITYBUS_COMPONENT(StepMover)
public:
    float speed = 12.0f; ///< m/s
    void FixedUpdate() override {
        GetTransform().SetPosition(GetTransform().GetPosition() +
                                   glm::vec3(speed * GetApp().GetTime().GetFixedDeltaTime(), 0, 0));
    }
};

class WindowTest : public TestApp {
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void SetUp() override {
        // No X server needed: SDL's offscreen driver gives the same GL through EGL. A caller's
        // choice (the Xvfb run sets x11) wins.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A test stopped for taking too long must die, not turn the signal into a quit event.
        setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
        Build([](Scene& scene) { BuildRenderFixture(scene); });
        loop = std::make_unique<WindowedLoop>(app, WindowOptions{});
        ASSERT_TRUE(OpenWindow(*loop, app));
    }
    void TearDown() override {
        loop.reset();
        TestApp::TearDown();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            loop->RunFrame(kFrameSeconds);
    }
    RgbaImage Capture() {
        loop->CaptureNextFrame();
        Frames(1);
        EXPECT_TRUE(loop->LastCapture().has_value());
        return loop->LastCapture().value_or(RgbaImage{});
    }
    /// The next frame of a window opened afresh with `options`, two frames in; empty, with a failure
    /// added, when the window does not open.
    RgbaImage CaptureWith(const WindowOptions& options) {
        loop.reset();
        loop = std::make_unique<WindowedLoop>(app, options);
        if (const auto opened = OpenWindow(*loop, app); !opened) {
            ADD_FAILURE() << opened.message();
            return RgbaImage{};
        }
        Frames(2);
        return Capture();
    }
    /// A tinted magenta cube whose mesh keeps no arrays: each upload makes them, counted in `made`.
    /// A `shared` one (a prop's, a car's) keeps its upload for as long as it lives.
    Transform& AddMadeCube(int& made, const glm::vec3& position, bool shared = false) {
        auto unmade = std::make_shared<Mesh>();
        unmade->keepUploaded = shared;
        unmade->make = [&made] {
            ++made;
            return *ColouredCubeMesh({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.1f, 1.0f, 1.0f});
        };
        auto model = std::make_shared<Model>();
        model->lods = {{unmade, 1e9f}};
        model->boundingRadius = 0.87f;
        return AddModel(scene(), "Model", model, position, glm::vec3(3.0f),
                        MaterialLibrary::Of(app).Define("tint", "", {0.4f, 1.0f, 1.0f, 1.0f}))
            .GetTransform();
    }
    /// The window pixel at a canvas point (the window is the 1280×720 reference size).
    static glm::vec2 Window(float canvasX, float canvasY) { return {canvasX, 720.0f - canvasY}; }

    std::unique_ptr<WindowedLoop> loop;
};

std::tuple<int, int, int> PixelAt(const RgbaImage& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[static_cast<std::size_t>((y * image.width + x) * 4)];
    return {p[0], p[1], p[2]};
}

TEST_F(WindowTest, FixtureRendersARealPicture) {
    Frames(2);
    const RgbaImage image = Capture();
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_TRUE(PngWriter::Write(ArtifactPath("render_fixture.png"), image));

    // Colour regions: pixels binned to 3 bits a channel; a region is a bin with 0.5% of the picture.
    std::map<int, int> bins;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        ++bins[(image.pixels[i] >> 5) << 6 | (image.pixels[i + 1] >> 5) << 3 | (image.pixels[i + 2] >> 5)];
    int regions = 0;
    for (const auto& [bin, count] : bins)
        regions += count * 200 > image.width * image.height ? 1 : 0;
    EXPECT_GE(regions, 6);

    using L = RenderFixtureLayout;
    struct Probe {
        const char* what;
        glm::vec2 at;
        bool (*looksRight)(int r, int g, int b);
    };
    const Probe probes[] = {
        {"sky at the top is blue", {640, 8}, [](int r, int, int b) { return b > r + 30; }},
        {"grass at the lower left is green", {20, 700}, [](int r, int g, int b) { return g > r && g > b; }},
        {"the street below the view's centre is grey",
         {640, 700},
         [](int r, int g, int b) { return std::abs(r - g) < 20 && std::abs(g - b) < 20 && r < 140; }},
        {"the Play button is amber", Window(L::kButtonX - 90, L::kButtonY + 25),
         [](int r, int g, int b) { return r > 180 && r > g && g > b + 40; }},
        {"the panel is dark blue-grey", Window(L::kPanelX - 170, L::kPanelY - 110),
         [](int r, int, int b) { return r < 80 && b >= r; }},
    };
    for (const Probe& probe : probes) {
        const auto [r, g, b] = PixelAt(image, static_cast<int>(probe.at.x), static_cast<int>(probe.at.y));
        EXPECT_TRUE(probe.looksRight(r, g, b)) << probe.what << ": " << r << "," << g << "," << b;
    }
}

// The 3D view drawn at half size is stretched over the whole window: the same picture, softer.
TEST_F(WindowTest, AHalfSizeViewFillsTheWindowLikeTheFullSizeOne) {
    auto captureAt = [&](float scale) {
        WindowOptions options;
        options.renderScale = scale;
        return CaptureWith(options);
    };
    const RgbaImage full = captureAt(1.0f);
    const RgbaImage half = captureAt(0.5f);
    ASSERT_FALSE(HasFailure());
    ASSERT_GT(full.width, 0);
    ASSERT_EQ(half.width, full.width);
    ASSERT_EQ(half.height, full.height);
    // Compared per quarter of the window, so a view left in one corner cannot pass.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const int x0 = (quarter % 2) * full.width / 2, y0 = (quarter / 2) * full.height / 2;
        double difference = 0.0;
        int samples = 0;
        for (int y = y0; y < y0 + full.height / 2; y += 4)
            for (int x = x0; x < x0 + full.width / 2; x += 4) {
                const auto [r1, g1, b1] = PixelAt(full, x, y);
                const auto [r2, g2, b2] = PixelAt(half, x, y);
                difference += std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
                samples += 3;
            }
        EXPECT_LT(difference / samples, 12.0) << "quarter " << quarter;
    }
}

// Multisampling (what a GPU gets by default) is forced here on the software rasteriser: the same
// picture, its edges smoothed, so fewer neighbouring pixels differ by a hard step.
TEST_F(WindowTest, MultisamplingSmoothsTheViewsEdgesAndKeepsThePicture) {
    EXPECT_EQ(loop->Antialiasing(), 0) << "a software rasteriser draws without multisampling by default";
    auto captureWith = [&](int samples) {
        WindowOptions options;
        options.renderScale = 1.0f;
        options.antialiasing = samples;
        const RgbaImage image = CaptureWith(options);
        EXPECT_EQ(loop->Antialiasing(), samples);
        return image;
    };
    const RgbaImage plain = captureWith(0);
    const RgbaImage smooth = captureWith(4);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(smooth.width, plain.width);
    ASSERT_EQ(smooth.height, plain.height);
    EXPECT_TRUE(PngWriter::Write(ArtifactPath("render_fixture_msaa.png"), smooth));
    // Only edge pixels change, each to a blend of what lies either side of its edge: its value
    // falls within the range of its neighbours' in the picture drawn without.
    const auto light = [](const RgbaImage& image, int x, int y) {
        const auto [r, g, b] = PixelAt(image, x, y);
        return r + g + b;
    };
    int changed = 0, blended = 0;
    for (int y = 1; y + 1 < plain.height; ++y)
        for (int x = 1; x + 1 < plain.width; ++x) {
            const int before = light(plain, x, y), after = light(smooth, x, y);
            if (std::abs(before - after) <= 24) continue;
            ++changed;
            const int around[] = {light(plain, x - 1, y), light(plain, x + 1, y), light(plain, x, y - 1),
                                  light(plain, x, y + 1)};
            const auto [low, high] = std::minmax_element(std::begin(around), std::end(around));
            blended += after >= *low - 12 && after <= *high + 12 ? 1 : 0;
        }
    const int pixels = plain.width * plain.height;
    EXPECT_GT(changed, pixels / 500) << "edges were not smoothed";
    EXPECT_LT(changed, pixels / 20) << "more than the edges changed";
    EXPECT_GT(blended * 10, changed * 9) << blended << " of " << changed << " changed pixels are blends";
}

// A model is lit per vertex in its own colours, tinted by its material, and casts no fewer pixels
// than the primitive box it stands in for.
TEST_F(WindowTest, AModelDrawsInItsVertexColoursTintedByItsMaterial) {
    auto model = std::make_shared<Model>();
    model->lods = {{ColouredCubeMesh({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.1f, 1.0f, 1.0f}), 1e9f}};
    model->boundingRadius = 0.87f;
    const auto tint = MaterialLibrary::Of(app).Define("tint", "", {0.4f, 1.0f, 1.0f, 1.0f});
    // In front of the main camera, below the view's centre; its lit side faces the camera.
    AddModel(scene(), "Model", model, {0.0f, 1.5f, 4.0f}, glm::vec3(3.0f), tint);
    Frames(2);
    const RgbaImage image = Capture();
    EXPECT_TRUE(PngWriter::Write(ArtifactPath("render_model.png"), image));
    // Its sides: magenta times the tint, a violet; counted in a square around the expected spot.
    int violet = 0;
    for (int y = 360; y < 420; ++y)
        for (int x = 610; x < 670; ++x) {
            const auto [r, g, b] = PixelAt(image, x, y);
            violet += b > g + 60 && r > g + 10 && b > r + 40 ? 1 : 0;
        }
    EXPECT_GT(violet, 60 * 60 * 3 / 4);

    // Hidden, it leaves the street behind it.
    scene().FindByPath("Model")->GetComponent<MeshRenderer>()->SetEnabled(false);
    Frames(1);
    const auto [r, g, b] = PixelAt(Capture(), 640, 390);
    EXPECT_LT(std::abs(r - b), 30) << r << "," << g << "," << b;
}

// A backdrop over the whole window looks laid over the finished view, whether the 3D view takes it
// in (every camera fills the window) or the 2D layer paints it (the minimap keeps a picture of its
// own): sky, ground, boxes, a model and the blob shadows alike. An opaque one is all that shows.
TEST_F(WindowTest, AWholeWindowBackdropLooksLaidOverTheView) {
    auto model = std::make_shared<Model>();
    model->lods = {{ColouredCubeMesh({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.1f, 1.0f, 1.0f}), 1e9f}};
    model->boundingRadius = 0.87f;
    AddModel(scene(), "Model", model, {0.0f, 1.5f, 4.0f}, glm::vec3(3.0f), nullptr);
    GameObject& shadow = scene().CreateObject("Shadow");
    shadow.GetTransform().SetPosition({1.5f, 0.0f, 6.0f});
    BlobShadow& blob = shadow.AddComponent<BlobShadow>();
    blob.size = {6.0f, 6.0f};
    blob.opacity = 0.8f;
    scene().FindByPath("Canvas/Menu")->SetActive(false);
    GameObject& backdrop = AddWidget(scene(), "Backdrop", &scene().FindByPath("Canvas")->GetTransform(),
                                     640.0f, 360.0f, 1280.0f, 720.0f);
    Image& veil = backdrop.AddComponent<Image>();
    veil.sprite = "menu-bg";
    const glm::vec4 colour(0.1f, 0.2f, 0.35f, 0.35f);
    const auto byte = [](float v) { return std::round(v * 255.0f); };
    for (const bool minimap : {true, false}) {
        SCOPED_TRACE(minimap ? "with the minimap" : "with the main view alone");
        scene().FindByPath("Minimap Camera")->SetActive(minimap);
        backdrop.SetActive(false);
        Frames(2);
        const RgbaImage view = Capture();
        backdrop.SetActive(true);
        veil.color = colour;
        const RgbaImage veiled = Capture();
        ASSERT_EQ(veiled.pixels.size(), view.pixels.size());
        int off = 0;
        double worst = 0.0;
        for (std::size_t i = 0; i < view.pixels.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c) {
                const double a = byte(colour.a) / 255.0;
                const double expected =
                    view.pixels[i + c] * (1.0 - a) + byte(colour[static_cast<int>(c)]) * a;
                const double d = std::abs(veiled.pixels[i + c] - expected);
                worst = std::max(worst, d);
                // The 2D layer blends in bytes, the 3D view mixes before rounding: two roundings apart.
                off += d > 2.0 ? 1 : 0;
            }
        EXPECT_EQ(off, 0) << "worst " << worst;
        EXPECT_TRUE(PngWriter::Write(
            ArtifactPath(minimap ? "render_backdrop_minimap.png" : "render_backdrop.png"), veiled));

        veil.color = {0.2f, 0.3f, 0.4f, 1.0f};
        const RgbaImage covered = Capture();
        int other = 0;
        for (std::size_t i = 0; i < covered.pixels.size(); i += 4)
            other += covered.pixels[i] == byte(0.2f) && covered.pixels[i + 1] == byte(0.3f) &&
                             covered.pixels[i + 2] == byte(0.4f)
                         ? 0
                         : 1;
        EXPECT_EQ(other, 0);
    }
}

// Every program the renderer can ask for builds and draws, whichever way it starts: with or without
// a shadow map (its depth pass is only built where it runs), the 3D view straight into the window
// or at half size. Textured, plain and vertex-coloured meshes, the sky and the inset are in view.
// The model's mesh keeps no arrays: each renderer makes them once, for its upload.
TEST_F(WindowTest, EveryRendererSetUpBuildsItsProgramsAndDrawsTheScene) {
    int made = 0;
    AddMadeCube(made, {0.0f, 1.5f, 4.0f});
    struct SetUp {
        bool shadows;
        float scale;
    };
    for (const SetUp setUp : {SetUp{false, 1.0f}, SetUp{false, 0.5f}, SetUp{true, 1.0f}, SetUp{true, 0.5f}}) {
        SCOPED_TRACE(std::string(setUp.shadows ? "shadow map" : "blob shadows") + ", scale " +
                     std::to_string(setUp.scale));
        WindowOptions options;
        options.shadows = setUp.shadows;
        options.renderScale = setUp.scale;
        const RgbaImage image = CaptureWith(options);
        ASSERT_EQ(image.width, 1280);
        const auto [skyR, skyG, skyB] = PixelAt(image, 640, 8);
        EXPECT_GT(skyB, skyR + 30) << "sky " << skyR << "," << skyG << "," << skyB;
        const auto [grassR, grassG, grassB] = PixelAt(image, 20, 700);
        EXPECT_TRUE(grassG > grassR && grassG > grassB)
            << "grass " << grassR << "," << grassG << "," << grassB;
        int violet = 0; // the model's sides, magenta times its tint
        for (int y = 360; y < 420; ++y)
            for (int x = 610; x < 670; ++x) {
                const auto [r, g, b] = PixelAt(image, x, y);
                violet += b > g + 60 && r > g + 10 && b > r + 40 ? 1 : 0;
            }
        EXPECT_GT(violet, 60 * 60 / 2);
        // Shade on the street: grey pixels well below the sunlit street's brightness.
        const auto [streetR, streetG, streetB] = PixelAt(image, 640, 700);
        const int sunlit = streetR + streetG + streetB;
        int shaded = 0;
        for (int y = 400; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) {
                const auto [r, g, b] = PixelAt(image, x, y);
                shaded +=
                    std::abs(r - g) < 12 && std::abs(g - b) < 12 && (r + g + b) * 10 < sunlit * 7 ? 1 : 0;
            }
        // The boxes' shadows fall on it from a shadow map; without one only bodies get blobs (none
        // here). A depth pass that drew nothing, or garbage, would leave no shade or far too much.
        if (setUp.shadows) {
            EXPECT_GT(shaded, 50);
            EXPECT_LT(shaded, 2000);
        } else {
            EXPECT_LT(shaded, 50);
        }
    }
    EXPECT_EQ(made, 4) << "made once by each renderer, not once a frame";
}

// A mesh made for its upload (a city block's) keeps its GPU copy while it is near, seen or not, and
// lets it go once it has been out of reach for a while; back in view it is made again. A shared
// one, beside it, is made once and stays.
TEST_F(WindowTest, AMadeMeshStaysUploadedWhileNearAndGoesOnceLongOutOfReach) {
    int made = 0, shared = 0;
    const glm::vec3 inView(0.0f, 1.5f, 4.0f), beside(2.5f, 0.0f, 0.0f);
    Transform& at = AddMadeCube(made, inView);
    Transform& kept = AddMadeCube(shared, inView + beside, true);
    Frames(2);
    ASSERT_EQ(made, 1);
    ASSERT_EQ(shared, 1);
    struct Case {
        const char* where;
        glm::vec3 position; // the camera stands at z = -16 looking along +z; the fog ends at 260 m
        std::uint64_t frames;
        int madeAgain;
    };
    constexpr std::uint64_t kIdle = GlModelCache::kIdleFrames;
    for (const Case& away : {Case{"behind the camera, near", {0.0f, 1.5f, -80.0f}, kIdle + 10, 0},
                             Case{"past the fog's end a short while", {0.0f, 1.5f, -400.0f}, kIdle / 2, 0},
                             Case{"past the fog's end a long while", {0.0f, 1.5f, -400.0f}, kIdle + 10, 1}}) {
        SCOPED_TRACE(away.where);
        const int before = made;
        // Nudged every frame: a still window is not drawn again, and only drawn frames count.
        for (std::uint64_t frame = 0; frame < away.frames; ++frame) {
            at.SetPosition(away.position + glm::vec3(0.0f, 0.01f * static_cast<float>(frame % 2), 0.0f));
            kept.SetPosition(away.position + beside);
            Frames(1);
        }
        at.SetPosition(inView);
        kept.SetPosition(inView + beside);
        Frames(1);
        EXPECT_EQ(made - before, away.madeAgain);
    }
    EXPECT_EQ(shared, 1);
}

// Bodies move at 50 Hz steps and are drawn between their last two: at a step boundary exactly the
// last step's pose, and at 60 frames a second a new place every frame instead of one frame in six
// repeating the one before.
TEST_F(WindowTest, MovingBodiesDrawTheLastStepAtStepsAndMoveEveryFrameBetween) {
    scene().FindByPath("Canvas")->SetActive(false);
    scene().FindByPath("Minimap Camera")->SetActive(false);
    const auto violet = MaterialLibrary::Of(app).Define("violet", "", {0.55f, 0.1f, 0.9f, 1.0f});
    GameObject& mover =
        AddMesh(scene(), "Mover", PrimitiveType::Box, {-5.0f, 1.5f, 4.0f}, glm::vec3(2.0f), violet);
    StepMover& motion = mover.AddComponent<StepMover>();
    const auto centre = [](const RgbaImage& image) {
        double sum = 0.0;
        int count = 0;
        for (int y = 300; y < 480; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto [r, g, b] = PixelAt(image, x, y);
                if (b > 150 && g < 80 && r > 70) sum += x, ++count;
            }
        return count > 0 ? sum / count : -1.0;
    };

    // Frames of exactly one step: every frame lands on a step. Stopped there, the body stands where
    // its last step put it; the picture must not change.
    for (int i = 0; i < 5; ++i)
        loop->RunFrame(0.02f);
    ASSERT_FLOAT_EQ(app.GetTime().GetFixedStepFraction(), 0.0f);
    loop->CaptureNextFrame();
    loop->RunFrame(0.02f);
    const RgbaImage moving = loop->LastCapture().value();
    motion.SetEnabled(false);
    for (int i = 0; i < 3; ++i)
        loop->RunFrame(0.02f);
    loop->CaptureNextFrame();
    loop->RunFrame(0.02f);
    const RgbaImage still = loop->LastCapture().value();
    EXPECT_GT(centre(still), 0.0) << "the body is in view";
    EXPECT_TRUE(moving.pixels == still.pixels) << "at a step the last step's pose is drawn, not a blend";

    // At 60 frames a second: a new place every frame, the same distance each time within a pixel.
    motion.SetEnabled(true);
    std::vector<double> xs;
    for (int frame = 0; frame < 13; ++frame)
        xs.push_back(centre(Capture()));
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GT(xs[i] - xs[i - 1], 1.0) << "frame " << i << " repeats the one before";
        EXPECT_NEAR(xs[i] - xs[i - 1], (xs.back() - xs.front()) / static_cast<double>(xs.size() - 1), 1.5)
            << "frame " << i;
    }
    // And a body at rest, drawn between two equal steps, stays on the same pixels.
    motion.SetEnabled(false);
    Frames(3);
    const RgbaImage first = Capture();
    for (int frame = 0; frame < 6; ++frame)
        EXPECT_TRUE(Capture().pixels == first.pixels) << "frame " << frame;
}

/// Slides its object along +X every frame.
class Slide : public ComponentOf<Slide> {
    CITYBUS_COMPONENT(Slide)
public:
    void Update() override {
        GetTransform().SetPosition(GetTransform().GetPosition() + glm::vec3(0.5f, 0.0f, 0.0f));
    }
};

// The minimap's view is drawn ten times a second and kept as a picture between; once its camera
// stops, the picture catches up and the still frame is not drawn again.
TEST_F(WindowTest, AnInsetViewIsRedrawnTenTimesASecondAndCatchesUpWhenStill) {
    Slide& slide = scene().FindByPath("Minimap Camera")->AddComponent<Slide>();
    // The minimap's rectangle: x 0.78..0.98, y 0.03..0.33 of the window from the lower left.
    const auto inset = [](const RgbaImage& image) {
        std::vector<std::uint8_t> pixels;
        for (int y = 720 - 230; y < 720 - 30; ++y)
            for (int x = 1010; x < 1250; ++x) {
                const auto [r, g, b] = PixelAt(image, x, y);
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                             static_cast<std::uint8_t>(b)});
            }
        return pixels;
    };
    Frames(1);
    std::vector<std::uint8_t> last = inset(Capture());
    int changes = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const std::vector<std::uint8_t> now = inset(Capture());
        changes += now != last ? 1 : 0;
        last = now;
    }
    EXPECT_GE(changes, 4) << "half a second of a moving minimap";
    EXPECT_LE(changes, 6);

    slide.SetEnabled(false);
    Frames(1); // the camera's last move shows in the main view's frame ...
    int drawn = 0;
    for (int frame = 0; frame < 12; ++frame) {
        Frames(1);
        drawn += loop->LastFrameDrew() ? 1 : 0;
    }
    EXPECT_EQ(drawn, 1) << "... the minimap once more when due, then nothing";
}

TEST_F(WindowTest, ClickOnTheButtonReachesItsOperationAndOnlyThere) {
    using L = RenderFixtureLayout;
    auto* counter = scene().FindObjectOfType<PlayCounter>();
    Frames(1);
    loop->GetInput().PushClick(Window(L::kButtonX, L::kButtonY));
    Frames(1);
    EXPECT_EQ(counter->plays, 1);
    // On the panel beside the button, and on the open street: nothing is pressed.
    loop->GetInput().PushClick(Window(L::kPanelX + 160, L::kPanelY - 110));
    loop->GetInput().PushClick(Window(900, 300));
    Frames(2);
    EXPECT_EQ(counter->plays, 1);
}

TEST_F(WindowTest, KeysShowUpInInputByWhatTheyDo) {
    KeyProbe& probe = Spawn("probe").AddComponent<KeyProbe>();
    struct Row {
        const char* name;
        Key key;
    };
    const Row rows[] = {{"Up", Key::Up},       {"W", Key::Up},   {"Down", Key::Down},   {"S", Key::Down},
                        {"Left", Key::Left},   {"A", Key::Left}, {"Right", Key::Right}, {"D", Key::Right},
                        {"Space", Key::Brake}, {"H", Key::Horn}, {"C", Key::Camera}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        probe.down.clear();
        ASSERT_TRUE(loop->GetInput().PushKey(row.name, true));
        Frames(1);
        EXPECT_EQ(probe.down, std::vector<Key>{row.key});
        EXPECT_TRUE(app.GetInput().GetKey(row.key));
        loop->GetInput().PushKey(row.name, false);
        Frames(1);
        EXPECT_FALSE(app.GetInput().GetKey(row.key));
    }
    ASSERT_TRUE(loop->GetInput().PushKey("Escape", true));
    Frames(1);
    EXPECT_TRUE(probe.back);
}

TEST_F(WindowTest, AnIdleWaitEndsAtAQueuedKeyAndLeavesItForTheFrame) {
    KeyProbe& probe = Spawn("probe").AddComponent<KeyProbe>();
    Frames(2);
    ASSERT_TRUE(loop->GetInput().PushKey("H", true));
    // Far longer than any run takes: only the queued key can end the wait this soon.
    const auto start = std::chrono::steady_clock::now();
    loop->GetInput().WaitForEvent(std::chrono::minutes(1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    Frames(1);
    EXPECT_EQ(probe.down, std::vector<Key>{Key::Horn});
}

TEST_F(WindowTest, AStillSceneIsNotDrawnAgainUntilSomethingChanges) {
    Frames(2);
    EXPECT_FALSE(loop->LastFrameDrew());
    scene().FindByPath("Box0")->GetTransform().SetPosition({-8.0f, 9.0f, 0.0f});
    Frames(1);
    EXPECT_TRUE(loop->LastFrameDrew());
    Frames(1);
    EXPECT_FALSE(loop->LastFrameDrew());
    scene().FindByPath("Canvas/Menu/Title")->GetComponent<Text>()->text = "Route 2";
    Frames(1);
    EXPECT_TRUE(loop->LastFrameDrew());
}

// No machine here has an accelerometer: readings are queued as SDL would deliver them.
TEST_F(WindowTest, AccelerometerReadingsTiltTheInputAndGoWithTheirPad) {
    SdlInput& sdl = loop->GetInput();
    sdl.EnableGamepads({}, app.GetLog());
    Frames(1);
    const auto tilt = [&] { return app.GetInput().GetTilt(); };
    ASSERT_FALSE(tilt()) << "nothing has reported";
    constexpr float g = 9.80665f;
    const glm::vec3 right45{-g * std::sqrt(0.5f), g * std::sqrt(0.5f), 0.0f}; // turned clockwise
    const float twenty = 20.0f * std::numbers::pi_v<float> / 180.0f;
    const glm::vec3 left20{g * std::sin(twenty), g * std::cos(twenty), 0.0f};
    const float twentyLeft = -(20.0f - 3.0f) / (45.0f - 3.0f);
    const auto plug = [&] {
        const int pad = sdl.PlugVirtualGamepad();
        Frames(1);
        return pad;
    };

    const int pad = plug();
    ASSERT_GE(pad, 0) << "SDL made no virtual game controller";
    ASSERT_TRUE(app.GetInput().HasGamepad());
    sdl.PushAccelerometer(right45, pad);
    sdl.PushAccelerometer(left20, pad + 1); // a pad not in use
    Frames(1);
    EXPECT_NEAR(tilt().value_or(0.0f), 1.0f, 1e-4f);
    sdl.UnplugVirtualGamepad(pad);
    Frames(1);
    EXPECT_FALSE(app.GetInput().HasGamepad());
    EXPECT_FALSE(tilt()) << "the unplugged pad's tilt stays behind";

    // The device's own accelerometer; its readings stream even at rest and are not someone playing.
    sdl.PushAccelerometer(left20);
    Frames(1);
    EXPECT_NEAR(tilt().value_or(0.0f), twentyLeft, 1e-3f);
    EXPECT_FALSE(loop->LastFrameHadInput());

    // A pad in hand steers, whatever the device it is plugged into reads; unplugged, the device's
    // tilt shows again.
    const int second = plug();
    ASSERT_TRUE(app.GetInput().HasGamepad());
    sdl.PushAccelerometer(right45, second);
    sdl.PushAccelerometer(left20);
    Frames(1);
    EXPECT_NEAR(tilt().value_or(0.0f), 1.0f, 1e-4f);
    sdl.UnplugVirtualGamepad(second);
    Frames(1);
    EXPECT_NEAR(tilt().value_or(0.0f), twentyLeft, 1e-3f);
}

// gamecontrollerdb.txt files are read where they exist; the shipped one holds only comments.
TEST_F(WindowTest, ControllerMappingsComeFromTheFilesThatExist) {
    const std::filesystem::path dir = std::filesystem::path(CITYBUS_ARTIFACT_DIR) / "mappings";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "gamecontrollerdb.txt").string();
    std::ofstream(file) << "# a pad of our own\n"
                           "03000000ab1200003412000000000000,citybus test pad,a:b0,b:b1,x:b2,y:b3,"
                           "leftx:a0,lefty:a1,platform:Linux,\n";
    const std::string shipped = std::string(CITYBUS_CONTENT_DIR) + "/gamecontrollerdb.txt";
    loop->GetInput().EnableGamepads({shipped, (dir / "missing.txt").string(), file}, app.GetLog());
    EXPECT_TRUE(Logged("gamepad: 1 mappings from " + file));
    EXPECT_TRUE(Logged("gamepad: 0 mappings from " + shipped));
    EXPECT_EQ(app.GetLog().CountStartingWith("gamepad: cannot read"), 0);
}

// The pad moves through menus: D-pad and the stick move the focus, A presses, B goes back; its
// Back button is the back key.
TEST_F(WindowTest, APadGivesMenuCommandsAndTheBackKey) {
    KeyProbe& probe = Spawn("probe").AddComponent<KeyProbe>();
    SdlInput& sdl = loop->GetInput();
    sdl.EnableGamepads({}, app.GetLog());
    const int pad = sdl.PlugVirtualGamepad();
    Frames(1);
    ASSERT_GE(pad, 0) << "SDL made no virtual game controller";
    const struct {
        const char* button;
        MenuCommand command;
    } rows[] = {{"dpup", MenuCommand::Up},       {"dpdown", MenuCommand::Down}, {"dpleft", MenuCommand::Left},
                {"dpright", MenuCommand::Right}, {"a", MenuCommand::Confirm},   {"b", MenuCommand::Back}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        probe.menu.clear();
        ASSERT_TRUE(sdl.PushGamepadButton(pad, row.button, true));
        sdl.PushGamepadButton(pad, row.button, false);
        Frames(1);
        EXPECT_EQ(probe.menu, std::vector<MenuCommand>{row.command});
    }
    EXPECT_FALSE(probe.back) << "B brakes while driving; only a menu makes it the back key";
    ASSERT_TRUE(sdl.PushGamepadButton(pad, "back", true));
    sdl.PushGamepadButton(pad, "back", false);
    Frames(1);
    EXPECT_TRUE(probe.back);
    sdl.UnplugVirtualGamepad(pad);
    Frames(1);
}

// The settings screen changes the slot; the window follows the next frame, and F11 is kept there.
TEST_F(WindowTest, DisplaySettingsApplyAtOnce) {
    GameSettings& settings = app.Slot<GameSettings>();
    Frames(1);
    const float automatic = loop->RenderScale();
    settings.renderScale = 25;
    Frames(1);
    EXPECT_FLOAT_EQ(loop->RenderScale(), 0.25f);
    settings.renderScale = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(loop->RenderScale(), automatic) << "Auto goes back to the renderer's choice";
    ASSERT_FALSE(loop->IsFullscreen());
    settings.fullscreen = true;
    Frames(2);
    EXPECT_TRUE(loop->IsFullscreen());
    ASSERT_TRUE(loop->GetInput().PushKey("F11", true));
    loop->GetInput().PushKey("F11", false);
    Frames(2);
    EXPECT_FALSE(loop->IsFullscreen());
    EXPECT_FALSE(settings.fullscreen) << "F11 is the same switch";
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kFullscreen), 0);
}

// The settings screen writes the bindings slot; the next frame's keys follow it.
TEST_F(WindowTest, ReboundKeysDriveAndTheOldOnesStopDoingSo) {
    KeyProbe& probe = Spawn("probe").AddComponent<KeyProbe>();
    KeyBindings bindings;
    ASSERT_TRUE(bindings.Bind(Key::Up, 0, 13)); // J
    app.Slot<KeyBindings>() = bindings;
    Frames(1);
    ASSERT_TRUE(loop->GetInput().PushKey("J", true));
    Frames(1);
    EXPECT_EQ(probe.down, std::vector<Key>{Key::Up});
    loop->GetInput().PushKey("J", false);
    probe.down.clear();
    ASSERT_TRUE(loop->GetInput().PushKey("Up", true));
    Frames(1);
    EXPECT_TRUE(probe.down.empty()) << "the arrow was taken off Accelerate";
    EXPECT_TRUE(probe.menuUp) << "menus still move with it";
    loop->GetInput().PushKey("Up", false);
    Frames(1);
}

TEST_F(WindowTest, F12SavesUniquelyNamedScreenshotsAndSaysSo) {
    const std::filesystem::path dir = std::filesystem::path(CITYBUS_ARTIFACT_DIR) / "f12";
    std::filesystem::remove_all(dir);
    WindowOptions options;
    options.screenshotDir = (dir / "screenshots").string();
    loop.reset();
    loop = std::make_unique<WindowedLoop>(app, options);
    ASSERT_TRUE(loop->Open());
    Frames(2);
    const RgbaImage before = Capture();
    for (int shot = 0; shot < 2; ++shot) {
        ASSERT_TRUE(loop->GetInput().PushKey("F12", true));
        loop->GetInput().PushKey("F12", false);
        Frames(1);
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "screenshots"))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 2u) << "two in the same second must not overwrite each other";
    for (const std::string& name : names)
        EXPECT_TRUE(name.starts_with("citybus-") && name.ends_with(".png")) << name;
    EXPECT_NE(names[0], names[1]);
    // The notice: a box over the bottom of the picture.
    const RgbaImage after = Capture();
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    int changed = 0;
    for (int y = after.height - 80; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(after.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            changed += after.pixels[i] != before.pixels[i] || after.pixels[i + 1] != before.pixels[i + 1];
        }
    EXPECT_GT(changed, 2000) << "the saved screenshot is announced on screen";
}

TEST(RenderSceneToPngTest, WritesThePictureOfTheLoadedScene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
    Application app(ApplicationOptions{7, false, true});
    app.GetSceneManager().Register("Fixture", [](Scene& scene) { BuildRenderFixture(scene); });
    ASSERT_TRUE(app.LoadScene("Fixture"));
    const std::string path = ArtifactPath("render_scene_to_png.png");
    std::filesystem::remove(path);
    if (!RenderSceneToPng(app, path, 3, 640, 360)) {
        if (!std::filesystem::exists(path)) GTEST_SKIP() << "no window could be opened here";
        FAIL() << "the screenshot was not written";
    }
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 10'000u); // a flat picture compresses to far less
    app.CloseScene();
}

} // namespace
} // namespace citybus::test
