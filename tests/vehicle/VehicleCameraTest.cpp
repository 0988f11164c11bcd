/*
 * Checks where a follow camera settles behind a target object, how it lags when the target moves,
 * and how it reacts to obstacles in its line of view. The fixture puts both in an empty scene and
 * computes the unobstructed resting place itself. A test then changes the target or the scenery,
 * steps frames and compares the camera's position with that point.
 */
#include "platform/vehicle/VehicleCamera.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/TestApp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace citybus::test {
namespace {

class VehicleCameraTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        target = &Spawn("Bus");
        camera = &Spawn("VehicleCam").AddComponent<VehicleCamera>();
        camera->target = target;
    }
    // Heading is in radians, with 0 along +z. At a distance of 14 and a height of 5, a target at
    // the origin with heading 0 gives (0, 5, -14).
    glm::vec3 Behind(float heading) const {
        const glm::vec3 forward(std::sin(heading), 0.0f, std::cos(heading));
        return target->GetTransform().GetPosition() - forward * camera->distance +
               glm::vec3(0.0f, camera->height, 0.0f);
    }
    glm::vec3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    GameObject* target = nullptr;
    VehicleCamera* camera = nullptr;
};

TEST_F(VehicleCameraTest, StartsBehindTheTargetThenEasesAfterItAsItMovesAndTurns) {
    StepFrames(1);
    EXPECT_LT(glm::distance(CameraPosition(), Behind(0.0f)), 1e-4f);
    const glm::vec3 toTarget =
        glm::normalize(target->GetTransform().GetPosition() + glm::vec3(0, 2, 0) - CameraPosition());
    EXPECT_GT(glm::dot(camera->GetTransform().Forward(), toTarget), 0.9999f);

    // The bus jumps 10 m and turns right a quarter: one frame later the camera has only begun to follow.
    target->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    target->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    StepFrames(1);
    // The camera has to get from (0, 5, -14) to (-4, 5, 0), about 14.6 m, so a gap above 5 m shows
    // that it did not snap there.
    const float gap = glm::distance(CameraPosition(), Behind(glm::radians(90.0f)));
    EXPECT_GT(gap, 5.0f);
    StepSeconds(4.0f);
    EXPECT_LT(glm::distance(CameraPosition(), Behind(glm::radians(90.0f))), 0.05f);
}

TEST_F(VehicleCameraTest, DisabledItStaysWhereItIsAndEnabledAgainItJumpsBehind) {
    StepFrames(1);
    camera->SetEnabled(false);
    const glm::vec3 parked = CameraPosition();
    target->GetTransform().SetPosition({0.0f, 0.0f, 200.0f});
    StepFrames(10);
    EXPECT_EQ(CameraPosition(), parked);
    camera->SetEnabled(true);
    StepFrames(1);
    EXPECT_LT(glm::distance(CameraPosition(), Behind(0.0f)), 1e-3f);
    scene().Destroy(*target); // a lost target leaves the camera alone
    StepFrames(2);
    // 200 - 14 = 186. The point is written out because Behind reads the target, which has been
    // destroyed.
    EXPECT_LT(glm::distance(CameraPosition(), glm::vec3(0.0f, 5.0f, 186.0f)), 1e-3f);
}

TEST_F(VehicleCameraTest, AWallBehindTheBusPullsTheCameraInFrontOfItAndTurnsNeverBecomeASideView) {
    // Scenery 8 m behind the bus, right in the line of the view back.
    struct Row {
        const char* name;
        glm::vec3 size;
        bool pullsIn;
    };
    const Row rows[] = {
        {"a building across the whole view", {40.0f, 10.0f, 1.0f}, true},
        {"a wall as wide as two of the probe's rays", {1.8f, 10.0f, 1.0f}, true},
        {"a tree trunk: the camera sees past it", {0.6f, 10.0f, 0.6f}, false},
        {"a lamp post", {0.2f, 10.0f, 0.2f}, false},
    };
    for (const Row& row : rows) {
        GameObject& wall = Spawn("Wall");
        wall.GetTransform().SetPosition({0.0f, 5.0f, -8.0f});
        wall.GetTransform().SetLocalScale(row.size);
        wall.AddComponent<BoxCollider>();
        StepFrames(2);
        const glm::vec3 at = CameraPosition();
        if (row.pullsIn) {
            // The wall's near face is at z = -8 + 0.5 = -7.5; unobstructed, the camera would rest
            // beyond it at z = -14.
            EXPECT_GT(at.z, -7.5f) << row.name << ": in front of it, at " << at.z;
            EXPECT_LT(at.z, 0.0f) << row.name << ": still behind the bus";
        } else {
            EXPECT_LT(glm::distance(at, Behind(0.0f)), 1e-3f) << row.name;
        }
        scene().Destroy(wall);
        // Without this wait the next row could start from a pulled-in camera, and the thin
        // obstacles are checked against the full distance.
        StepSeconds(4.0f); // eased back out
    }

    // A sharp quarter turn in a second, driving on at 8 m/s: the camera trails but stays behind.
    float worst = 0.0f;
    for (int frame = 1; frame <= 60; ++frame) {
        Transform& bus = target->GetTransform();
        // 60 steps of 1.5° make 90°. The rotation comes first so that Forward below already has
        // the new heading.
        bus.SetEulerAngles({0.0f, 1.5f * static_cast<float>(frame), 0.0f});
        bus.SetPosition(bus.GetPosition() + bus.Forward() * (8.0f / 60.0f));
        StepFrames(1);
        glm::vec3 back = bus.GetPosition() - CameraPosition();
        back.y = 0.0f;
        // 0° is straight behind, 90° a side view. Rounding can push the dot product past 1, where
        // acos gives NaN, which std::max would silently drop.
        const float cosine = std::clamp(glm::dot(glm::normalize(back), bus.Forward()), -1.0f, 1.0f);
        worst = std::max(worst, glm::degrees(std::acos(cosine)));
    }
    EXPECT_LE(worst, camera->maxHeadingLag + 5.0f) << "a side view";
}

} // namespace
} // namespace citybus::test
