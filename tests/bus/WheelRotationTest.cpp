#include "bus/WheelRotation.h"
#include "bus/WheelClock.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "tests/support/TestApp.h"

#include <ostream>
#include <string>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace citybus::test {
namespace {

/// Degrees; exact near zero too, where an arc cosine of w is not.
float AngleOf(const glm::quat& turn) {
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

struct ScaleCase {
    const char* name;
    float timeScale;
    bool turns;
};
// Stable test names in CTest: the case's name, not its bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class WheelRotationTest : public TestApp, public ::testing::WithParamInterface<ScaleCase> {};
class WheelRotationDrawTest : public TestApp {};

// The turn per frame is fixed by the frame the wheel started in, not by later frame times.
TEST_P(WheelRotationTest, TurnsByTheStartFrameTimeUnlessTimeIsFrozen) {
    const ScaleCase c = GetParam();
    BuildEmpty();
    app.SetDrawHook([] {}); // every frame drawn, as in a window
    WheelRotation& wheel = Spawn("Wheel").AddComponent<WheelRotation>();
    StepFrames(1, kFrame);
    ASSERT_EQ(wheel.speed, kFrame);

    app.GetTime().SetTimeScale(c.timeScale);
    const float expected = c.turns ? WheelRotation::kDegreesPerSpeed * kFrame : 0.0f; // about 8.33
    for (int frame = 0; frame < 3; ++frame) {
        const glm::quat before = wheel.GetTransform().GetLocalRotation();
        StepFrames(1, 1.0f / 30.0f);
        const glm::quat turn = glm::inverse(before) * wheel.GetTransform().GetLocalRotation();
        EXPECT_NEAR(AngleOf(turn), expected, 1e-3f) << "frame " << frame;
        if (c.turns) {
            EXPECT_GT(glm::axis(turn).x, 0.999f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WheelRotationTest,
                         ::testing::Values(ScaleCase{"Running", 1.0f, true},
                                           ScaleCase{"Frozen", WheelRotation::kFrozenTimeScale, false},
                                           ScaleCase{"Zero", 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Headless nothing draws and no wheel is touched; a wheel shown now and then shows every turn of the
// frames it ran, as one shown every frame does, and none of the frames it was stopped or frozen.
TEST_F(WheelRotationDrawTest, ShowsTheTurnsOfTheFramesItRanWhenRead) {
    struct Run {
        int frames;
        bool enabled;
        float timeScale;
    };
    const Run runs[] = {{7, true, 1.0f},
                        {5, false, 1.0f},
                        {4, true, WheelRotation::kFrozenTimeScale},
                        {3, true, 0.0f},
                        {6, false, WheelRotation::kFrozenTimeScale},
                        {9, true, 1.0f}};
    BuildEmpty();
    const glm::quat tilt = Transform::QuatFromEuler({0, 30, 0});
    WheelRotation* everyFrame = nullptr;
    WheelRotation* once = nullptr;
    for (WheelRotation** wheel : {&everyFrame, &once}) {
        GameObject& object = Spawn("Wheel");
        object.GetTransform().SetLocalRotation(tilt);
        *wheel = &object.AddComponent<WheelRotation>();
    }
    const glm::quat rest = once->GetTransform().GetLocalRotation();
    int turned = 0;
    for (const Run& run : runs) {
        for (WheelRotation* wheel : {everyFrame, once})
            wheel->SetEnabled(run.enabled);
        app.GetTime().SetTimeScale(run.timeScale);
        for (int frame = 0; frame < run.frames; ++frame) {
            StepFrames(1, kFrame);
            everyFrame->wheelrotate();
        }
        if (run.enabled && run.timeScale != WheelRotation::kFrozenTimeScale) turned += run.frames;
        EXPECT_EQ(once->GetTransform().GetLocalRotation(), rest) << "headless, nothing drew";
        EXPECT_EQ(everyFrame->Turns(), turned);
    }
    once->wheelrotate();
    const glm::quat shown = once->GetTransform().GetLocalRotation();
    EXPECT_EQ(shown, everyFrame->GetTransform().GetLocalRotation());
    const float degrees = std::fmod(turned * WheelRotation::kDegreesPerSpeed * kFrame, 360.0f);
    EXPECT_NEAR(AngleOf(glm::inverse(rest) * shown), degrees > 180.0f ? 360.0f - degrees : degrees, 1e-2f);
}

// The clock keeps the wheels it found between draws: one that joined since is shown too, and one
// destroyed since is not touched.
TEST_F(WheelRotationDrawTest, TheClockShowsWheelsThatJoinedAndForgetsOnesDestroyedSinceItLastDrew) {
    BuildEmpty();
    const glm::quat rest(1.0f, 0.0f, 0.0f, 0.0f);
    GameObject& leaving = Spawn("Leaving");
    leaving.AddComponent<WheelRotation>();
    StepFrames(3);
    WheelClock& clock = app.GetScene().GetSystem<WheelClock>();
    clock.BeforeDraw();
    EXPECT_NE(leaving.GetTransform().GetLocalRotation(), rest);
    app.GetScene().Destroy(leaving);
    GameObject& joining = Spawn("Joining");
    const WheelRotation& joined = joining.AddComponent<WheelRotation>();
    StepFrames(2);
    clock.BeforeDraw();
    ASSERT_EQ(joined.Turns(), 2);
    EXPECT_NEAR(AngleOf(joining.GetTransform().GetLocalRotation()),
                2 * WheelRotation::kDegreesPerSpeed * kFrame, 1e-2f);
}

} // namespace
} // namespace citybus::test
