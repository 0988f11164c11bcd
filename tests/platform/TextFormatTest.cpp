/*
 * Pins the exact text produced for numbers and booleans, then checks that seeded random ranges
 * repeat and that vector interpolation clamps its factor.
 */
#include "platform/TextFormat.h"
#include "platform/MathUtil.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

namespace citybus {
namespace {

TEST(TextFormat, TwoDigitsGeneralAndBooleans) {
    EXPECT_EQ(FormatTwoDigits(5), "05");
    EXPECT_EQ(FormatTwoDigits(0), "00");
    EXPECT_EQ(FormatTwoDigits(125), "125");
    struct Row {
        float value;
        const char* text;
    };
    // The rows fix where exponent form starts: 9999999 keeps its seven digits while 1.0e7 becomes
    // 1E+07, and small values such as 1.5e-5 get a two-digit exponent.
    const Row rows[] = {{10000.0f, "10000"},   {1.0e7f, "1E+07"}, {0.6f, "0.6"},     {9999999.0f, "9999999"},
                        {10050.5f, "10050.5"}, {0.0f, "0"},       {-250.0f, "-250"}, {1.5e-5f, "1.5E-05"}};
    for (const Row& row : rows)
        EXPECT_EQ(FormatGeneral(row.value), row.text) << row.value;
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

TEST(RandomAndLerp, SeededRangeIsHalfOpenAndRepeatable) {
    // Equal seeds must give equal sequences, so b is drawn in step with a.
    Random a(7), b(7);
    bool seen[3] = {};
    for (int i = 0; i < 1000; ++i) {
        const int value = a.Range(1, 4);
        ASSERT_GE(value, 1);
        ASSERT_LT(value, 4);
        seen[value - 1] = true;
        ASSERT_EQ(value, b.Range(1, 4));
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    // An empty range gives back its lower bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(LerpClamped(glm::vec3(0), glm::vec3(10), 1.5f), glm::vec3(10));
    EXPECT_EQ(LerpClamped(glm::vec3(0), glm::vec3(10), -1.0f), glm::vec3(0));
    EXPECT_EQ(LerpClamped(glm::vec3(0), glm::vec3(10), 0.25f), glm::vec3(2.5f));
}

} // namespace
} // namespace citybus
