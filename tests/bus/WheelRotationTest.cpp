#include "bus/WheelRotation.h"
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

// The turn per frame is fixed by the frame the wheel started in, not by later frame times.
TEST_P(WheelRotationTest, TurnsByTheStartFrameTimeUnlessTimeIsFrozen) {
    const ScaleCase c = GetParam();
    BuildEmpty();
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

} // namespace
} // namespace citybus::test
