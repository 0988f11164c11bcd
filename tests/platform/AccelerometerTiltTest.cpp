/*
 * Checks the conversion of an accelerometer reading into a steering value between -1 and 1. Turned
 * builds the gravity vector for a chosen roll and recline, a table pairs readings with expected
 * results, and one loop compares them. An empty optional is the expected answer when the reading
 * gives no usable direction.
 */
#include "platform/AccelerometerTilt.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <optional>

namespace citybus::test {
namespace {

constexpr float kGravity = 9.80665f;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

/// What a device facing its user reads, turned `degrees` clockwise as they see it and leant back
/// `recline` degrees.
glm::vec3 Turned(float degrees, float recline = 0.0f, float gravity = kGravity) {
    // For 20° with no recline the reading is about (-3.35, 9.22, 0). Reclining by 60° splits the
    // 9.22 into y 4.61 and z 7.98 and leaves x alone.
    const float level = gravity * std::cos(Radians(degrees));
    return {-gravity * std::sin(Radians(degrees)), level * std::cos(Radians(recline)),
            level * std::sin(Radians(recline))};
}

TEST(AccelerometerTiltTest, RollMapsToSteerWithFullLockAtFortyFiveDegrees) {
    // 17 / 42, about 0.405: the result grows from 0 at 3° to 1 at 45°.
    const float twenty = (20.0f - 3.0f) / (45.0f - 3.0f); // past the 3° dead zone, rescaled
    struct Case {
        const char* name;
        glm::vec3 reading;
        std::optional<float> tilt;
    };
    const Case cases[] = {
        {"flat on a table", {0.0f, 0.0f, kGravity}, 0.0f},
        {"upright and level", Turned(0.0f), 0.0f},
        {"2° is inside the dead zone", Turned(2.0f), 0.0f},
        {"20° clockwise steers right", Turned(20.0f), twenty},
        {"20° anticlockwise steers left", Turned(-20.0f), -twenty},
        {"45° right is full lock", Turned(45.0f), 1.0f},
        {"45° left is full lock", Turned(-45.0f), -1.0f},
        {"on its right edge stays at full lock", Turned(90.0f), 1.0f},
        {"on its left edge stays at full lock", Turned(-90.0f), -1.0f},
        {"leant back, the roll is the same", Turned(20.0f, 60.0f), twenty},
        {"only the direction counts, not the strength", Turned(20.0f, 0.0f, 0.5f * kGravity), twenty},
        {"zero: no gravity, no tilt", {0.0f, 0.0f, 0.0f}, std::nullopt},
        {"not a number", {std::numeric_limits<float>::quiet_NaN(), kGravity, 0.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<float> tilt = AccelerometerTilt(c.reading);
        // Presence is compared first, because value_or below would let a missing result pass for a
        // tilt of 0.
        ASSERT_EQ(tilt.has_value(), c.tilt.has_value());
        EXPECT_NEAR(tilt.value_or(0.0f), c.tilt.value_or(0.0f), 1e-4f);
    }
}

} // namespace
} // namespace citybus::test
