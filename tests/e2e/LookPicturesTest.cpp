/*
 * Drives the game in a window under an autopilot and writes PNG pictures of chosen moments,
 * failing when a picture has too few colours or a moment never comes. Each pass of one loop looks
 * at the scene, takes the pictures that are due, then lets the autopilot act and runs the frame.
 * The set of names already taken is shared by these steps: it holds back repeats and is checked at
 * the end. The junction and cockpit views come from cameras added for the shot and switched off
 * after it, so the drive carries on under the game's own.
 */
#include "app/WindowedLoop.h"
#include "platform/gl/PngWriter.h"
#include "platform/render/Camera.h"
#include "tests/e2e/AutoplayHarness.h"
#include "tests/support/WindowOpen.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <glm/geometric.hpp>
#include <set>

namespace citybus::test {
namespace {

/// Distinct colours among a grid of samples, coarsened so that shading noise does not count.
std::size_t DistinctColours(const RgbaImage& image) {
    std::set<int> colours;
    for (int y = 0; y < image.height; y += 6)
        for (int x = 0; x < image.width; x += 6) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            // Keeps the top four bits of each channel and packs them into one 12-bit key: (200,
            // 100, 50) gives 12, 6 and 3, so the key is 3171. Alpha is ignored.
            colours.insert((image.pixels[i] >> 4) << 8 | (image.pixels[i + 1] >> 4) << 4 |
                           (image.pixels[i + 2] >> 4));
        }
    return colours.size();
}

/// The child of `parent` named `name`, active or not.
GameObject* Child(GameObject* parent, const std::string& name) {
    // A null parent gives null, so the result of a failed lookup can be passed straight in. Only
    // direct children are searched.
    if (!parent) return nullptr;
    for (Transform* child : parent->GetTransform().Children())
        if (child->GetGameObject().GetName() == name) return &child->GetGameObject();
    return nullptr;
}

/// Plays a route in a real window and saves the pictures the look is judged by: the menu, every
/// bus in the store, boarding, the drive, a junction with traffic, a toll plaza, the cockpit.
class LookPictures : public AutoplayHarness {
protected:
    // `theme` only goes into file names and messages; `country` is what the autopilot's plan
    // receives.
    void Shoot(int country, const std::string& theme, bool menus) {
        // The last argument, 0, keeps a driver the caller has already set.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WindowOptions options;
        options.fixedFrameSeconds = kFrame;
        WindowedLoop loop(app, options);
        ASSERT_TRUE(OpenWindow(loop, app));
        Autopilot pilot(app, *content, Autopilot::Plan{0, country, 1, 1});
        const std::filesystem::path artifacts = std::filesystem::path(CITYBUS_ARTIFACT_DIR) / "look";
        std::filesystem::create_directories(artifacts);
        std::set<std::string> taken;
        auto save = [&](const std::string& name) {
            // The request has to come before the frame it captures. That frame runs without the
            // autopilot and does not advance the loop's counter.
            loop.CaptureNextFrame();
            loop.RunFrame(kFrame);
            // A failed ASSERT leaves only this lambda, so Shoot carries on and the name stays out
            // of `taken`.
            ASSERT_TRUE(loop.LastCapture()) << name;
            const RgbaImage& image = *loop.LastCapture();
            EXPECT_TRUE(PngWriter::Write((artifacts / (name + ".png")).string(), image));
            EXPECT_GE(DistinctColours(image), 64u) << name << " looks blank or flat";
            taken.insert(name);
        };
        auto near = [](GameObject* a, const glm::vec3& b, float metres) {
            return a && glm::length(a->GetTransform().GetPosition() - b) < metres;
        };
        int drivingFrames = 0;
        for (int frame = 0; frame < 60 * 600 && !pilot.Finished(); ++frame) {
            Scene& scene = app.GetScene();
            GameObject* bus = scene.FindWithTag("Player");
            // Time must run at exactly normal speed, so paused or slowed frames do not count as
            // driving.
            const bool driving = Shown("GameCanvas/Driving/Controls") && app.GetTime().GetTimeScale() == 1.0f;
            if (menus && !taken.count("store_bus1") && Shown("Canvas/Store")) {
                // Every bus of the store in turn, each under its own preview camera.
                // The menu first (it opens behind an advert, so it is shown here, over the same depot).
                GameObject* store = scene.FindByPath("Canvas/Store");
                GameObject* menu = Child(scene.FindByPath("Canvas"), "Menu");
                // The store is hidden while the menu is pictured and shown again afterwards,
                // because the autopilot still has to use it.
                store->SetActive(false);
                menu->SetActive(true);
                loop.RunFrame(kFrame);
                save("menu");
                menu->SetActive(false);
                store->SetActive(true);
                GameObject* stage = scene.FindByPath("StoreBuses");
                auto show = [&](int bus) {
                    for (int j = 0; j < 5; ++j) {
                        Child(stage, "Bus" + std::to_string(j))->SetActive(bus == j);
                        Child(stage, "BusCamera" + std::to_string(j))->SetActive(bus == j);
                    }
                };
                for (int i = 0; i < 5; ++i) {
                    show(i);
                    for (int f = 0; f < 40; ++f) // let it turn a little
                        loop.RunFrame(kFrame);
                    save("store_bus" + std::to_string(i + 1));
                }
                // Leaves the first bus and its camera showing, not the fifth, when the autopilot
                // takes over again.
                show(0);
            }
            // The route preference separates this cutscene from one under another route. Trying
            // only on multiples of 90 frames means the picture need not fall on the cutscene's
            // first frame.
            if (bus && !taken.count("boarding_" + theme) &&
                bus->GetComponent<PlayerController>()->iSCutScene &&
                app.GetPrefs().GetInt(keys::kRouteSelected) == 2 && frame % 90 == 0)
                save("boarding_" + theme);
            if (driving) ++drivingFrames;
            // The counter rises only on driving frames, so it equals 360 on a single driving pass
            // and no check of `taken` is needed.
            if (bus && driving && drivingFrames == 60 * 6) save("driving_" + theme);
            // Looking only every 20th frame limits the search, which compares each junction with
            // the traffic cars.
            if (bus && driving && !taken.count("junction_" + theme) && frame % 20 == 0) {
                // A corner's view of the first junction a car is crossing.
                for (Transform* piece : scene.FindByPath("World/Roads")->GetTransform().Children()) {
                    // rfind with position 0 can match only at the start, so this is a prefix test.
                    if (piece->GetGameObject().GetName().rfind("Junction", 0) != 0) continue;
                    const glm::vec3 middle = piece->GetPosition();
                    bool crossing = false;
                    for (GameObject* car : scene.FindGameObjectsWithTag("Traffic"))
                        crossing = crossing || near(car, middle, 14.0f);
                    if (!crossing) continue;
                    GameObject& corner = scene.CreateObject("LookJunction");
                    corner.GetTransform().SetPosition(middle + glm::vec3(16.0f, 7.0f, 22.0f));
                    corner.GetTransform().LookAt(middle);
                    corner.AddComponent<Camera>().depth = 10.0f;
                    loop.RunFrame(kFrame);
                    save("junction_" + theme);
                    // Left active, this camera would go on drawing during the rest of the drive.
                    corner.SetActive(false);
                    break;
                }
            }
            if (bus && driving && !taken.count("toll_plaza_" + theme))
                for (Transform* plaza : scene.FindByPath("TollPlazas")->GetTransform().Children())
                    if (near(bus, plaza->GetPosition(), 16.0f)) {
                        save("toll_plaza_" + theme);
                        break;
                    }
            if (bus && driving && drivingFrames == 60 * 9 && !taken.count("cockpit_" + theme)) {
                // The driver's eye, looking out over the dashboard.
                Transform* cockpit = nullptr;
                for (Transform* child : bus->GetTransform().Children())
                    if (child->GetGameObject().GetName() == "CockpitEye") cockpit = child;
                ASSERT_TRUE(cockpit);
                GameObject& eye = scene.CreateObject("LookCockpit");
                eye.GetTransform().SetPosition(cockpit->GetPosition());
                // The target is 8 units along the eye's local z axis and 0.9 below it, which tilts
                // the view down by about 6 degrees.
                eye.GetTransform().LookAt(cockpit->TransformPoint({0.0f, -0.9f, 8.0f}));
                Camera& camera = eye.AddComponent<Camera>();
                camera.depth = 10.0f;
                camera.nearClipPlane = 0.1f;
                // The only view, as a cockpit camera would be, so levels of detail are chosen from it.
                GameObject* chase = scene.FindByPath("VehicleCamera");
                if (chase) chase->SetActive(false);
                loop.RunFrame(kFrame);
                save("cockpit_" + theme);
                eye.SetActive(false);
                if (chase) chase->SetActive(true);
            }
            pilot.BeforeFrame();
            if (!loop.RunFrame(kFrame)) break;
        }
        // Each picture waits for a condition in the drive, so one that never arose would otherwise
        // go unnoticed.
        for (const std::string name : {"boarding_", "driving_", "junction_", "toll_plaza_", "cockpit_"})
            EXPECT_TRUE(taken.count(name + theme)) << name << theme << " never shown; " << State();
        if (menus) {
            EXPECT_TRUE(taken.count("menu"));
            EXPECT_TRUE(taken.count("store_bus5"));
        }
    }
};

// Only this run takes the menu and store pictures: their names carry no theme, so a second run
// would write over the same files.
TEST_F(LookPictures, ForestCountry) { Shoot(1, "forest", true); }
TEST_F(LookPictures, SnowCountry) { Shoot(2, "snow", false); }

} // namespace
} // namespace citybus::test
