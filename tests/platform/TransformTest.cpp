/*
 * Checks how Transform turns Euler angles into directions, how parenting treats a pose, and how
 * turning and aiming combine. The fixture builds an empty scene before a test, the test spawns
 * what it needs, and ExpectNear compares vectors within a tolerance because rotation math leaves
 * small rounding errors. The expected values are worked out by hand from a frame in which zero
 * rotation looks along +z.
 */
#include "tests/support/TestApp.h"

#include <glm/gtc/epsilon.hpp>

namespace citybus::test {
namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, tolerance)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

class TransformTest : public TestApp {
protected:
    void SetUp() override { BuildEmpty(); }
};

TEST_F(TransformTest, EulerConventionYawTurnsForwardToTheRightPitchDown) {
    struct Row {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}},  // yaw right
        {{90, 0, 0}, {0, -1, 0}}, // pitch down
        {{0, 0, 90}, {0, 0, 1}},  // roll keeps forward
    };
    Transform& t = Spawn("t").GetTransform();
    for (const Row& row : rows) {
        t.SetEulerAngles(row.euler);
        ExpectNear(t.Forward(), row.forward);
    }
}

TEST_F(TransformTest, EulerRoundTripsAndIsWrappedTo360) {
    Transform& t = Spawn("t").GetTransform();
    // These pitches lie within 90 degrees of level (350 is the same as -10), away from straight up
    // or down, where yaw and roll merge and the original triple can't be recovered.
    const glm::vec3 rows[] = {{10, 20, 30}, {350, 270, 5}, {0, 180, 0}, {45, 0, 300}};
    for (const glm::vec3& euler : rows) {
        t.SetEulerAngles(euler);
        ExpectNear(t.GetEulerAngles(), euler, 1e-2f);
    }
    t.SetEulerAngles({0, -90, 0});
    ExpectNear(t.GetEulerAngles(), {0, 270, 0}, 1e-2f);
}

TEST_F(TransformTest, ParentingWithAndWithoutKeepingWorldPose) {
    Transform& parent = Spawn("parent").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});
    Transform& kept = Spawn("kept").GetTransform();
    kept.SetPosition({0, 0, 5});
    kept.SetParent(&parent, true);
    ExpectNear(kept.GetPosition(), {0, 0, 5});
    ExpectNear(kept.GetEulerAngles(), {0, 0, 0}, 1e-2f);

    Transform& local = Spawn("local").GetTransform();
    local.SetPosition({0, 0, 5});
    local.SetParent(&parent, false);
    ExpectNear(local.GetLocalPosition(), {0, 0, 5});
    // The parent's 90 degree yaw turns local +z into world +x, so (10, 0, 0) + (5, 0, 0) = (15, 0,
    // 0).
    ExpectNear(local.GetPosition(), {15, 0, 0});
    EXPECT_EQ(parent.ChildCount(), 2u);
    EXPECT_EQ(&parent.GetChild(1), &local);
}

TEST_F(TransformTest, RotateAboutLocalAxisAndLookAt) {
    Transform& t = Spawn("t").GetTransform();
    t.SetEulerAngles({0, 90, 0});
    t.Rotate({1, 0, 0}, 90.0f); // pitch in its own frame: now looks down
    ExpectNear(t.Forward(), {0, -1, 0});

    t.SetPosition({1, 0, 1});
    t.LookAt({1, 0, 11});
    ExpectNear(t.Forward(), {0, 0, 1});
    // LookAt takes a point, not a direction: (-9, 0, 1) seen from (1, 0, 1) lies 10 units along
    // -x.
    t.LookAt({-9, 0, 1});
    ExpectNear(t.Forward(), {-1, 0, 0});
    ExpectNear(t.Up(), {0, 1, 0});
}

TEST_F(TransformTest, ParentingToOwnChildIsRefused) {
    Transform& parent = Spawn("parent").GetTransform();
    Transform& child = Spawn("child", &parent).GetTransform();
    EXPECT_DEATH(parent.SetParent(&child), "own child");
}

} // namespace
} // namespace citybus::test
