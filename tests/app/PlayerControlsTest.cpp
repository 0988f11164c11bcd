/*
 * Plays the shipped driving scene frame by frame and checks what the player's input does to the
 * bus, the camera, the horn and the panels on screen. A test sets raw input on the application,
 * ApplyPlayerControls turns it into the vehicle's input, and Step then advances the scene, so the
 * controls must be read before the step they are meant for. Loops that call ApplyPlayerControls
 * alone let the steering settle without moving the bus. The fixture gives each test a fresh
 * application already past the intro, while the plain tests build their own.
 */
#include "app/PlayerControls.h"
#include "app/SettingsApplier.h"
#include "bus/BusRecovery.h"
#include "bus/PlayerController.h"
#include "hud/DrivingKeys.h"
#include "hud/MobileControl.h"
#include "menu/MenuNavigator.h"
#include "platform/Application.h"
#include "platform/KeyBindings.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CameraView.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "play/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/ScenePaths.h"
#include "scenes/WorldBuilder.h"
#include "state/GameSettings.h"
#include "state/PrefKeys.h"
#include <glm/geometric.hpp>

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

/// The driving scene from the shipped content, past the intro, with the controls showing.
class PlayerControlsTest : public ::testing::Test {
protected:
    // Sixty steps make one second of play, so a count written as 60 * n stands for n seconds.
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kControls = "GameCanvas/Driving/Controls";

    // Country and level are stored before the scene loads, so each test starts from the same
    // choice. A failed ASSERT in here skips the test body, but TearDown still runs.
    void SetUp() override {
        std::string error;
        content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
        ASSERT_TRUE(content) << error;
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
        // The driver walks in and the intro hands the bus over after about 16 s.
        for (int frame = 0; frame < 60 * 20; ++frame)
            app.Step(kFrame);
        // The player is looked up here as well because the next statement dereferences the result
        // without a check.
        ASSERT_TRUE(Shown(kControls) && app.GetScene().FindWithTag("Player"))
            << "the intro never handed over";
        vehicle = app.GetScene().FindWithTag("Player")->GetComponent<VehicleController>();
        ASSERT_TRUE(vehicle);
    }
    // Members are destroyed in reverse order, so content goes before app. Closing the scene first
    // means it is gone while the content it was registered with still exists.
    void TearDown() override { app.CloseScene(); }

    /// Frames of play as a player: the controls read before each step.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            ApplyPlayerControls(app);
            app.Step(kFrame);
        }
    }

    // A path that finds nothing counts as not shown, so a check for false relies on the path being
    // spelled right. An object that is active itself but sits under an inactive parent is not
    // shown either.
    bool Shown(const std::string& path) {
        GameObject* object = app.GetScene().FindByPath(path);
        return object && object->IsActiveInHierarchy();
    }

    Application app{ApplicationOptions{7, false, true}};
    std::optional<GameContent> content;
    // Borrowed from the scene, which owns the component, so it must not be used after CloseScene.
    VehicleController* vehicle = nullptr;
};

/// A canvas point `clock` degrees clockwise from the top of the on-screen wheel, 90 px out.
glm::vec2 OnWheel(float clock) {
    // Sine feeds x and cosine feeds y, which puts 0 at the top and makes angles grow clockwise.
    // OnWheel(0) is (190, 210), and OnWheel(45) is about (253.6, 183.6).
    const float a = clock * std::numbers::pi_v<float> / 180.0f;
    return glm::vec2(190.0f, 120.0f) + 90.0f * glm::vec2(std::sin(a), std::cos(a));
}

// Runs every row in one scene, so each row has to undo its own input before the next. Rows
// expecting 0 prove that a scheme ignores a source belonging to another one.
TEST_F(PlayerControlsTest, EachSchemeShowsItsSteeringAndSteersFromItsOwnSource) {
    enum Scheme { kButtons, kTilt, kWheel };
    const glm::vec2 steerLeft{110.0f, 110.0f};
    // The finger lands at the top of the wheel and is dragged 45 degrees clockwise, which the
    // wheel scheme is expected to read as half lock.
    const std::vector<glm::vec2> wheelTurn{OnWheel(0), OnWheel(45)};
    // An empty optional means the device is absent, not centred: without a stick value no gamepad
    // is connected, and without a tilt value there is no accelerometer. That difference decides
    // the tilt rows, where the stick counts only when no tilt is reported.
    struct Case {
        const char* name;
        Scheme scheme;
        std::vector<glm::vec2> finger; ///< where one finger lands, then where it moves
        std::optional<Key> key;
        std::optional<float> stick; ///< a gamepad with its left stick here
        std::optional<float> tilt;  ///< an accelerometer reading this
        float steer;
    };
    const Case cases[] = {
        {"buttons: a finger on SteerLeft", kButtons, {steerLeft}, {}, {}, {}, -1.0f},
        {"buttons: the Right key", kButtons, {}, Key::Right, {}, {}, 1.0f},
        {"buttons: the stick", kButtons, {}, {}, 0.4f, {}, 0.4f},
        {"buttons: the tilt is not theirs", kButtons, {}, {}, {}, 0.8f, 0.0f},
        {"buttons: no wheel to turn", kButtons, wheelTurn, {}, {}, {}, 0.0f},
        {"tilt: the accelerometer", kTilt, {}, {}, {}, -0.6f, -0.6f},
        {"tilt: the accelerometer before the stick", kTilt, {}, {}, -0.9f, 0.3f, 0.3f},
        {"tilt: no accelerometer, the stick", kTilt, {}, {}, 0.5f, {}, 0.5f},
        {"tilt: the Left key", kTilt, {}, Key::Left, {}, {}, -1.0f},
        {"tilt: no steer buttons", kTilt, {steerLeft}, {}, {}, {}, 0.0f},
        {"tilt: no wheel to turn", kTilt, wheelTurn, {}, {}, {}, 0.0f},
        {"wheel: a 45° turn clockwise", kWheel, wheelTurn, {}, {}, {}, 0.5f},
        {"wheel: the Right key", kWheel, {}, Key::Right, {}, {}, 1.0f},
        {"wheel: the stick", kWheel, {}, {}, -0.5f, {}, -0.5f},
        {"wheel: the tilt is not its", kWheel, {}, {}, {}, 0.8f, 0.0f},
    };
    Input& input = app.GetInput();
    GameObject* controls = app.GetScene().FindByPath(kControls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scheme takes effect when the controls are shown again.
        app.GetPrefs().SetInt(keys::kController, c.scheme);
        controls->SetActive(false);
        controls->SetActive(true);
        EXPECT_EQ(Shown(std::string(kControls) + "/SteerLeft"), c.scheme == kButtons);
        EXPECT_EQ(Shown(std::string(kControls) + "/SteerRight"), c.scheme == kButtons);
        EXPECT_EQ(Shown(std::string(kControls) + "/SteeringWheel"), c.scheme == kWheel);

        if (c.key) input.SetKey(*c.key, true);
        // Pad, stick and tilt are written for every row, even when empty, so that no reading is
        // left over from the row before.
        input.SetGamepadConnected(c.stick.has_value());
        input.SetAxis(GamepadAxis::LeftX, c.stick.value_or(0.0f));
        input.SetTilt(c.tilt);
        // Keys build up to full lock over a fraction of a second of frames.
        if (c.finger.empty())
            for (int call = 0; call < (c.key ? 60 : 1); ++call)
                ApplyPlayerControls(app);
        // Each point gets its own pass of the controls, so the wheel sees the finger land before
        // it sees it move. Setting both points first would leave only the last one to be read.
        for (const glm::vec2& at : c.finger) {
            input.SetPointer(1, Pointer{true, true, at.x, at.y});
            ApplyPlayerControls(app);
        }
        EXPECT_NEAR(vehicle->input.steer, c.steer, 1e-4f);

        if (c.key) input.SetKey(*c.key, false);
        // Lifts the finger, so that the next row's touch starts as a new one.
        input.SetPointer(1, Pointer{});
        for (int call = 0; call < 60; ++call) // and back to centre
            ApplyPlayerControls(app);
    }
}

// Covers the shape of key steering over time: a gentle start, a quicker return, and less lock once
// the bus is moving fast.
TEST_F(PlayerControlsTest, KeySteeringBuildsUpReturnsToCentreAndGivesLessLockAtSpeed) {
    Input& input = app.GetInput();
    input.SetKey(Key::Right, true);
    ApplyPlayerControls(app);
    const float first = vehicle->input.steer;
    // With the pass above this makes 15 in all, which should bring the steer to about 0.4. The
    // scheme test gives a key 60 passes for the same reason, since full lock takes longer than
    // this.
    for (int call = 0; call < 14; ++call) // a quarter of a second
        ApplyPlayerControls(app);
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 0.1f) << "a tap is not full lock";
    EXPECT_NEAR(vehicle->input.steer, 0.4f, 0.05f);
    input.SetKey(Key::Right, false);
    // The same 15 passes that built up about 0.4 must be enough to bring it all the way back to
    // zero.
    for (int call = 0; call < 15; ++call)
        ApplyPlayerControls(app);
    EXPECT_NEAR(vehicle->input.steer, 0.0f, 1e-4f) << "returns faster than it builds";

    // At speed the keys hold the wheel well short of full lock.
    input.SetKey(Key::Up, true);
    // Twelve seconds of throttle bring the bus above the 40 km/h asserted below. Without that
    // speed the reduced lock would not be tested at all.
    Frames(60 * 12);
    input.SetKey(Key::Up, false);
    ASSERT_GT(vehicle->GetSpeedKmh(), 40.0f);
    input.SetKey(Key::Left, true);
    // The scene does not step here, so the bus keeps its speed while the steer settles. The 120
    // passes are twice what the scheme test allows for full lock, so stopping short of -0.8 is
    // down to speed and not to lack of time.
    for (int call = 0; call < 120; ++call)
        ApplyPlayerControls(app);
    EXPECT_GT(vehicle->input.steer, -0.8f);
    EXPECT_LT(vehicle->input.steer, -0.4f);
    input.SetKey(Key::Left, false);
}

// Space is a brake in either gear: it never drives the bus, from rest or at speed.
TEST_F(PlayerControlsTest, SpaceNeverMovesTheBusInEitherGearFromRestOrAtSpeed) {
    Input& input = app.GetInput();
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    const Rigidbody& body = *bus.GetComponent<Rigidbody>();
    struct Case {
        const char* name;
        int gear;           ///< 1 drive, -1 reverse
        // Also decides which checks apply, since only a row with 0 here has to stay in place.
        float speedSeconds; ///< s of pedal before Space, 0 from rest
    };
    const Case cases[] = {{"drive, from rest", 1, 0.0f},
                          {"drive, at speed", 1, 4.0f},
                          {"reverse, from rest", -1, 0.0f},
                          {"reverse, at speed", -1, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames(120); // come to rest
        // A fresh press of the pedal at a standstill picks the gear.
        const Key pedal = c.gear == 1 ? Key::Up : Key::Down;
        // The gear carries over from the previous row, so the tap is skipped when the bus is
        // already in the right one. After a tap, 60 frames let the small roll it causes die away.
        if (vehicle->GetDriveDirection() != c.gear) {
            input.SetKey(pedal, true);
            Frames(2);
            input.SetKey(pedal, false);
            Frames(60);
        }
        ASSERT_EQ(vehicle->GetDriveDirection(), c.gear);
        // Holding the pedal of the gear already chosen builds speed in that direction, for 240
        // frames in drive and 180 in reverse.
        if (c.speedSeconds > 0.0f) {
            input.SetKey(pedal, true);
            Frames(static_cast<int>(c.speedSeconds * 60.0f));
            input.SetKey(pedal, false);
        }
        const glm::vec3 from = bus.GetTransform().GetPosition();
        float speed = glm::length(body.GetVelocity());
        input.SetKey(Key::Brake, true);
        // Each frame is compared with the one before it, with 0.05 of slack for physics jitter. A
        // slow creep could stay within that slack, so the final speed and the distance moved are
        // checked as well.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            Frames(1);
            const float now = glm::length(body.GetVelocity());
            EXPECT_LE(now, speed + 0.05f) << "frame " << frame;
            speed = now;
        }
        EXPECT_LT(speed, 0.2f) << "held, it stops the bus";
        EXPECT_EQ(vehicle->GetDriveDirection(), c.gear) << "and picks no gear";
        // A bus braking from speed needs some road to stop, so only the rows from rest are held to
        // their starting point.
        if (c.speedSeconds == 0.0f) {
            EXPECT_LT(glm::distance(bus.GetTransform().GetPosition(), from), 0.1f);
        }
        // Let go before the next row, whose pedal presses must act without the brake.
        input.SetKey(Key::Brake, false);
    }
}

TEST_F(PlayerControlsTest, TheCameraKeyCyclesTheFourViewsAndTheApplicationKeepsTheChoice) {
    Input& input = app.GetInput();
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    VehicleCamera* camera = app.GetScene().FindObjectOfType<VehicleCamera>();
    ASSERT_TRUE(camera);
    // The views in the order that successive presses should reach them. Chase has to come after
    // CloseChase, because its distance is compared with the one recorded there.
    const CameraView order[] = {CameraView::CloseChase, CameraView::DriverSeat, CameraView::High,
                                CameraView::Chase};
    float closeDistance = 0.0f; ///< m behind, in the close chase
    for (const CameraView view : order) {
        // One frame down and two frames up make a single press, so the view moves on by exactly
        // one and the next round counts as a new press.
        input.SetKey(Key::Camera, true);
        Frames(1);
        input.SetKey(Key::Camera, false);
        Frames(2);
        EXPECT_EQ(camera->GetView(), view);
        const glm::vec3 eye = camera->GetTransform().GetPosition();
        // In the bus's own space z runs forward, so a negative z is behind it and the checks hold
        // whichever way the bus is facing.
        const glm::vec3 local = bus.GetTransform().InverseTransformPoint(eye);
        if (view == CameraView::DriverSeat) {
            EXPECT_LT(std::abs(local.x), 1.2f) << "in the cab";
            EXPECT_GT(local.z, 3.0f) << "at the front";
            EXPECT_GT(glm::dot(camera->GetTransform().Forward(), bus.GetTransform().Forward()), 0.95f);
        } else {
            EXPECT_LT(local.z, -5.0f) << "behind the bus";
            if (view == CameraView::High) {
                EXPECT_GT(local.y, 10.0f);
            }
            // Stored as a positive length. If the close chase sits 8 behind, the normal chase must
            // be more than 11 behind.
            if (view == CameraView::CloseChase) closeDistance = -local.z;
            if (view == CameraView::Chase) {
                EXPECT_GT(-local.z, closeDistance + 3.0f);
            }
        }
    }
    // Kept by the application, so the next drive starts in the view last chosen.
    input.SetKey(Key::Camera, true);
    Frames(1);
    input.SetKey(Key::Camera, false);
    // This is the fifth press, so it also shows that the cycle wraps from Chase back to
    // CloseChase.
    EXPECT_EQ(app.Slot<CameraViewChoice>().view, CameraView::CloseChase);
}

TEST_F(PlayerControlsTest, TheHornSoundsWhileHeldAndATapGivesAShortBlast) {
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    AudioSource* horn = nullptr;
    // The bus may carry several sources, so the horn is recognised by its clip name.
    for (AudioSource* source : bus.GetComponentsInChildren<AudioSource>())
        if (source->clip == "horn") horn = source;
    ASSERT_TRUE(horn);
    EXPECT_FALSE(horn->IsPlaying());
    Input& input = app.GetInput();
    // The shortest blast in whole frames, rounded up so that a part of a frame counts as a full
    // one.
    const int shortest = static_cast<int>(std::ceil(DrivingKeys::kShortestHorn / kFrame));
    // Both frame counts start at the press, so soundingFrames must not be less than heldFrames.
    struct Row {
        const char* what;
        bool pad;
        int heldFrames;
        int soundingFrames; ///< how long after the press it still sounds
    };
    // The held rows should sound for as long as the button is down. The tap is let go after one
    // frame and must still sound one frame before the shortest blast runs out.
    for (const Row& row : {Row{"key held 2 s", false, 120, 120}, Row{"key tapped", false, 1, shortest - 1},
                           Row{"pad button held 1 s", true, 60, 60}}) {
        SCOPED_TRACE(row.what);
        input.SetGamepadConnected(row.pad);
        // Presses or releases whichever device the row names, so that key and pad go through the
        // same steps.
        auto hold = [&](bool down) {
            if (row.pad)
                input.SetGamepadButton(GamepadButton::West, down);
            else
                input.SetKey(Key::Horn, down);
        };
        hold(true);
        Frames(row.heldFrames);
        hold(false);
        // Runs the frames left between letting go and the last one that should sound, which is
        // none for the held rows.
        Frames(row.soundingFrames - row.heldFrames);
        EXPECT_TRUE(horn->IsPlaying());
        EXPECT_TRUE(horn->loop);
        // Waits out the rest of the shortest blast and two frames more. For the tap that is 1 + 2
        // = 3 frames, and for a hold that already outlasted the shortest blast it is 2.
        Frames(std::max(shortest - row.soundingFrames, 0) + 2);
        EXPECT_FALSE(horn->IsPlaying()) << "stops once let go";
    }
}

/// Recovery: the bus's distance from its nearest lane, and how well it faces along that lane.
struct OnLane {
    // Larger than any real distance, so the first lane measured replaces it. With no lanes it
    // stays, and the distance checks fail instead of passing by accident.
    float distance = 1e9f;
    float alignment = 0.0f; ///< |cos| of the angle between the bus and the lane
};
// Finds the closest point on every lane segment and keeps the nearest. For a lane from (0, 0, 0)
// to (10, 0, 0) and a bus at (12, 0, 3), t is 1.2 and clamps to 1, so the closest point is the
// lane's end and the distance is about 3.6.
OnLane NearestLane(const GameObject& bus) {
    const BusRecovery& recovery = *bus.GetComponent<BusRecovery>();
    const glm::vec3 at = bus.GetTransform().GetPosition();
    OnLane best;
    for (const LaneSegment& lane : recovery.lanes) {
        const glm::vec3 along = lane.to - lane.from;
        // The clamp keeps the point on the segment rather than on the endless line through it. A
        // lane's two ends must differ, because its squared length is the divisor.
        const float t = std::clamp(glm::dot(at - lane.from, along) / glm::dot(along, along), 0.0f, 1.0f);
        const glm::vec3 apart = lane.from + along * t - at;
        // Measured on the ground plane, so a bus still settling on its suspension is no further
        // from its lane.
        const float distance = glm::length(glm::vec2(apart.x, apart.z));
        if (distance < best.distance)
            best = {distance, std::abs(glm::dot(glm::normalize(along), bus.GetTransform().Forward()))};
    }
    return best;
}

TEST_F(PlayerControlsTest, ABusOnItsRoofOrSideFor3SecondsIsPutBackOnALaneAtRest) {
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    const Rigidbody& body = *bus.GetComponent<Rigidbody>();
    const glm::vec3 start = bus.GetTransform().GetPosition();
    struct Case {
        const char* name;
        glm::vec3 euler;
    };
    const Case cases[] = {{"upside down", {0, 30, 180}}, {"on its side", {0, 0, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases are placed from the original start and not from where the last recovery left
        // the bus. It begins a little above the ground and drops.
        bus.GetTransform().SetPosition(start + glm::vec3(3.0f, 1.5f, 0.0f));
        bus.GetTransform().SetEulerAngles(c.euler);
        // Two seconds is short of the 3 that trigger recovery, so the bus must still be lying
        // there. The next two seconds pass that mark and leave about one for it to come to rest.
        Frames(60 * 2);
        EXPECT_LT(bus.GetTransform().Up().y, 0.5f) << "left alone for the first seconds";
        Frames(60 * 2);
        // An up vector with y above 0.95 is within about 18 degrees of upright.
        EXPECT_GT(bus.GetTransform().Up().y, 0.95f);
        const OnLane lane = NearestLane(bus);
        EXPECT_LT(lane.distance, 0.5f);
        // Within about 8 degrees of the lane's line. Either direction passes, as the alignment
        // ignores the sign.
        EXPECT_GT(lane.alignment, 0.99f);
        EXPECT_LT(glm::length(body.GetVelocity()), 0.5f);
    }
}

TEST_F(PlayerControlsTest, TheMapsEdgeHoldsABusDrivenAtItAndRAndResetBusPutItBack) {
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    const WorldLayout& layout = content->layout;
    // On the grass beyond the outermost street, heading straight out at full throttle.
    bus.GetTransform().SetPosition(
        {layout.maxCorner.x + 2.0f, 0.6f, 0.5f * (layout.minCorner.z + layout.maxCorner.z)});
    // A yaw of 90 degrees faces +x, the axis on which the furthest point is tracked below.
    bus.GetTransform().SetEulerAngles({0, 90, 0});
    Input& input = app.GetInput();
    input.SetKey(Key::Up, true);
    float furthest = 0.0f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Frames(1);
        // Keeps the maximum over all frames, so a bus that got past the wall and came back would
        // still be caught.
        furthest = std::max(furthest, bus.GetTransform().GetPosition().x);
    }
    input.SetKey(Key::Up, false);
    // The bus starts 2 beyond the corner, so this leaves it 18 more before it has gone too far.
    EXPECT_LT(furthest, layout.maxCorner.x + 20.0f) << "stopped at the edge wall";
    EXPECT_GT(bus.GetTransform().GetPosition().y, -0.5f) << "on the ground";

    // R puts it back on the road.
    input.SetKey(Key::Reset, true);
    Frames(2);
    input.SetKey(Key::Reset, false);
    EXPECT_LT(NearestLane(bus).distance, 0.5f);

    // And so does the pause panel's button, which carries on with the drive.
    bus.GetTransform().SetPosition(bus.GetTransform().GetPosition() + glm::vec3(0, 0, 7.0f));
    // Moved sideways and turned 45 degrees after the first reset, so the button has both a
    // position and a heading to put right.
    bus.GetTransform().SetEulerAngles({0, 45, 0});
    // The press is only queued, so frames have to run before the panel can be expected on screen.
    app.QueueButtonPress(paths::kPauseButton);
    Frames(2);
    ASSERT_TRUE(Shown("GameCanvas/Pause"));
    app.QueueButtonPress("GameCanvas/Pause/ResetBus");
    Frames(2);
    EXPECT_FALSE(Shown("GameCanvas/Pause"));
    const OnLane lane = NearestLane(bus);
    EXPECT_LT(lane.distance, 0.5f);
    EXPECT_GT(lane.alignment, 0.99f);
}

TEST_F(PlayerControlsTest, TheMinimapLeavesWithTheDrivingScreenUnderThePauseAndTheFailurePanels) {
    // Looked up once and kept, so the same object can be asked again after it has been switched
    // off.
    const GameObject* mapCamera = app.GetScene().FindByPath("MiniMapCamera", true);
    ASSERT_NE(mapCamera, nullptr);
    EXPECT_TRUE(mapCamera->IsActiveSelf()) << "driving";
    app.QueueButtonPress(paths::kPauseButton);
    Frames(2);
    ASSERT_TRUE(Shown("GameCanvas/Pause"));
    EXPECT_FALSE(mapCamera->IsActiveSelf()) << "its view would lie over the paused screen";
    app.QueueButtonPress("GameCanvas/Pause/Resume");
    Frames(2);
    EXPECT_TRUE(mapCamera->IsActiveSelf()) << "back with the driving screen";
    // Calls the failure screen directly, which spares the test from having to lose a level first.
    app.GetScene().FindObjectOfType<GameManager>()->showLevelFailed();
    Frames(2);
    EXPECT_FALSE(mapCamera->IsActiveSelf()) << "under the failure panel";
}

TEST_F(PlayerControlsTest, PushingAgainstAWallFor3SecondsSaysReverseAndReversingGetsFree) {
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    // A reference, so each later call gives where the bus is at that moment. Positions needed for
    // comparison are copied out, as with stuck below.
    const Transform& at = bus.GetTransform();
    // Stands 12 ahead across the bus's path and is turned to its heading, so the bus meets it
    // square on and cannot slide off to one side.
    MakeBlock(app.GetScene(), "Wall", at.GetPosition() + at.Forward() * 12.0f + glm::vec3(0, 2, 0),
              {14, 4, 2}, "building", true, nullptr)
        .GetTransform()
        .SetRotation(at.GetRotation());
    const Text& prompt = *app.GetScene().FindByPath("GameCanvas/Driving/Prompt/Text")->GetComponent<Text>();
    Input& input = app.GetInput();
    input.SetKey(Key::Up, true);
    // These 5 seconds include the drive up to the wall, so the pushing itself has lasted less than
    // 3. After the next 3 seconds it has gone on long enough whatever the approach took.
    Frames(60 * 5); // into the wall, then pushing
    EXPECT_NE(prompt.text, "Reverse to get free") << "not before 3 s of pushing";
    Frames(60 * 3);
    EXPECT_EQ(prompt.text, "Reverse to get free");
    input.SetKey(Key::Up, false);
    // Half a second without the pedal brings the bus to a standstill, which the reverse press
    // below needs.
    Frames(30);
    const glm::vec3 stuck = at.GetPosition();
    input.SetKey(Key::Down, true); // a fresh press at a standstill: reverse
    Frames(60 * 3);
    input.SetKey(Key::Down, false);
    EXPECT_GT(glm::distance(at.GetPosition(), stuck), 3.0f) << "backed away";
    EXPECT_NE(prompt.text, "Reverse to get free");
}

TEST_F(PlayerControlsTest, TheComfortMeterFollowsAHitAndShowsTheLossForAMoment) {
    GameObject& bus = *app.GetScene().FindWithTag("Player");
    const PlayerController& player = *bus.GetComponent<PlayerController>();
    const Transform& at = bus.GetTransform();
    // At 25 ahead the wall leaves room to pick up speed, since the hit has to be hard enough to
    // cost comfort.
    GameObject& wall =
        MakeBlock(app.GetScene(), "Wall", at.GetPosition() + at.Forward() * 25.0f + glm::vec3(0, 2, 0),
                  {14, 4, 2}, "building", true, nullptr);
    wall.GetTransform().SetRotation(at.GetRotation());
    const Image& fill = *app.GetScene().FindByPath("GameCanvas/Driving/Comfort/Fill")->GetComponent<Image>();
    const Text& loss = *app.GetScene().FindByPath("GameCanvas/Driving/Comfort/Loss")->GetComponent<Text>();
    EXPECT_EQ(fill.fillAmount, 1.0f);
    EXPECT_EQ(loss.text, "");
    Input& input = app.GetInput();
    input.SetKey(Key::Up, true);
    // Stops on the first frame that costs comfort, or after 10 seconds if none does. Comparing the
    // float exactly works because an untouched meter holds exactly 100.
    for (int frame = 0; frame < 60 * 10 && player.pessengerComfort == 100.0f; ++frame)
        Frames(1);
    input.SetKey(Key::Up, false);
    // The extra frame gives the display time to take up the new value before it is read.
    Frames(1);
    ASSERT_LT(player.pessengerComfort, 100.0f) << "the bus hit the wall";
    EXPECT_NEAR(fill.fillAmount, player.pessengerComfort / 100.0f, 1e-4f);
    // The loss is rounded up, so even a small hit shows at least 1. A comfort of 92.4 fills the
    // bar to 0.924 and shows -8.
    EXPECT_EQ(loss.text, "-" + std::to_string(static_cast<int>(std::ceil(100.0f - player.pessengerComfort))));
    Frames(60 * 2);
    EXPECT_EQ(loss.text, "") << "the flash is over";
}

} // namespace
} // namespace citybus::test

namespace citybus::test {
namespace {

// The chooser marks a choice only when one is made, so the scene starts with the stored one marked.
TEST(SteeringSchemeMarks, TheStoredSchemeIsMarkedWhenTheDrivingSceneStarts) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    // Each stored value needs a new application, as the marks under test are those set when the
    // scene starts. The content is loaded once and outlives all three.
    for (int stored = 0; stored < 3; ++stored) {
        Application app{ApplicationOptions{7, false, true}};
        RegisterGameScenes(app.GetSceneManager(), *content);
        app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
        app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
        // Must be stored before LoadScene, or the scene would start with another scheme.
        app.GetPrefs().SetInt(keys::kController, stored);
        ASSERT_TRUE(app.LoadScene("GamePlay"));
        GameObject* chooser = app.GetScene().FindByPath("GameCanvas/Driving/Steering");
        ASSERT_TRUE(chooser && chooser->GetComponent<MobileControl>());
        const auto& marks = chooser->GetComponent<MobileControl>()->SelectImages;
        // Asserted before the loop indexes up to 2. The loop then requires the stored scheme's
        // mark to be on and the other two off.
        ASSERT_EQ(marks.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(marks[static_cast<std::size_t>(i)]->IsActiveSelf(), i == stored)
                << marks[static_cast<std::size_t>(i)]->GetName() << " with scheme " << stored << " stored";
        app.CloseScene();
    }
}

// The settings screen's steering sensitivity scales the keys and the stick alike; the dead zone
// and the bindings reach the engine through the same per-frame hand-over.
TEST_F(PlayerControlsTest, SteeringSensitivityScalesTheSteer) {
    // The expected steer is the stick times the percentage, capped at 1: 0.4 at 200 gives 0.8,
    // while 0.8 at 200 would give 1.6 and stops at 1.
    struct Row {
        int sensitivity; ///< percent
        float stick;
        float steer;
    };
    // The keys' steer builds up over time and is scaled the same way, as part of the sum.
    const Row rows[] = {
        {100, 0.4f, 0.4f}, {50, 0.4f, 0.2f}, {200, 0.4f, 0.8f}, {200, 0.8f, 1.0f}, // never past full lock
    };
    Input& input = app.GetInput();
    input.SetGamepadConnected(true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sensitivity);
        // Written straight into the slot the application holds, so the very next pass has to use
        // it without reloading the scene.
        app.Slot<GameSettings>().steeringSensitivity = row.sensitivity;
        input.SetAxis(GamepadAxis::LeftX, row.stick);
        ApplyPlayerControls(app);
        EXPECT_NEAR(vehicle->input.steer, row.steer, 1e-5f);
    }
    input.SetAxis(GamepadAxis::LeftX, 0.0f);
    input.SetGamepadConnected(false);
}

// While driving the arrows steer; a panel over the drive (here the toll booth's) takes them.
TEST_F(PlayerControlsTest, TheArrowsMoveNoFocusWhileDrivingButDoOverAPanel) {
    MenuNavigator* navigator = app.GetScene().FindObjectOfType<MenuNavigator>();
    ASSERT_NE(navigator, nullptr);
    Input& input = app.GetInput();
    // Steps the application directly instead of going through Frames, so the driving controls are
    // not read. The second step lets the release register, which makes the next tap a separate
    // one.
    const auto tap = [&](MenuCommand command) {
        input.SetMenuCommand(command, true);
        app.Step(kFrame);
        input.SetMenuCommand(command, false);
        app.Step(kFrame);
    };
    // Confirm follows Down so that a focus taken by mistake would also press something. The
    // controls still showing afterwards is the second half of that check.
    tap(MenuCommand::Down);
    tap(MenuCommand::Confirm);
    EXPECT_FALSE(navigator->focused) << "no focus on the driving controls";
    EXPECT_TRUE(Shown(kControls));
    GameManager* manager = app.GetScene().FindObjectOfType<GameManager>();
    ASSERT_TRUE(manager && manager->TollPlazaPanel);
    // Opened by hand rather than by driving to a booth. The first Down after that must land on the
    // panel's Pay button.
    manager->TollPlazaPanel->SetActive(true);
    tap(MenuCommand::Down);
    ASSERT_TRUE(navigator->focused);
    EXPECT_EQ(navigator->focused->GetGameObject().Path(), "GameCanvas/TollPlaza/Pay");
}

// Needs no scene, because the settings are handed to state that the application itself holds.
TEST(SettingsApplier, VolumesDeadZoneAndBindingsReachTheEngine) {
    Application app(ApplicationOptions{7, false, true});
    GameSettings& settings = app.Slot<GameSettings>();
    settings.musicVolume = 30;
    settings.effectsVolume = 70;
    settings.padDeadZone = 20;
    // Asserted because a refused binding might leave the defaults in place, and the comparison at
    // the end could then pass without anything being handed over.
    ASSERT_TRUE(settings.bindings.Bind(Key::Horn, 1, keycodes::kSpace));
    ApplySettings(app);
    // Settings are kept as whole percentages and reach the engine as fractions, so 30 becomes 0.3
    // and a dead zone of 20 becomes 0.2.
    EXPECT_FLOAT_EQ(app.Slot<AudioState>().musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(app.Slot<AudioState>().effectsVolume, 0.7f);
    EXPECT_FLOAT_EQ(app.GetInput().GetStickDeadZone(), 0.2f);
    EXPECT_EQ(app.Slot<KeyBindings>(), settings.bindings);
}

} // namespace
} // namespace citybus::test
