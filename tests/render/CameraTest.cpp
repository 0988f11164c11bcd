#include "platform/render/Camera.h"

#include "tests/support/TestApp.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace citybus::test {
namespace {

class CameraTest : public TestApp {
protected:
    void SetUp() override { BuildEmpty(); }
    Camera& MakeCamera(const glm::vec3& position, const glm::vec3& euler) {
        GameObject& object = Spawn("camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
    static void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_LT(glm::distance(actual, expected), 1e-3f) << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

TEST_F(CameraTest, PerspectiveMapsTheViewCornersAndBack) {
    app.GetInput().SetScreenSize(800, 800);
    Camera& camera = MakeCamera({0, 1, -10}, {0, 0, 0}); // looking along +Z
    camera.fieldOfView = 90.0f;                          // the view is as wide as it is deep
    struct Row {
        glm::vec3 world;
        glm::vec3 viewport;
    };
    const Row rows[] = {
        {{0, 1, 0}, {0.5f, 0.5f, 10.0f}},    // straight ahead
        {{-10, -9, 0}, {0.0f, 0.0f, 10.0f}}, // lower-left corner at 10 m
        {{10, 11, 0}, {1.0f, 1.0f, 10.0f}},  // upper-right corner
        {{5, 1, 10}, {0.625f, 0.5f, 20.0f}}, // farther: the view widens
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.world.x);
        ExpectNear(camera.WorldToViewportPoint(row.world), row.viewport);
        ExpectNear(camera.ViewportToWorldPoint(row.viewport), row.world);
    }
}

TEST_F(CameraTest, OrthographicTopDownMapCamera) {
    // 1280 × 720: the view is 16/9 as wide as it is high.
    Camera& camera = MakeCamera({10, 50, 20}, {90, 0, 0}); // looking straight down, map up = +Z
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    const float halfWidth = 5.0f * 16.0f / 9.0f;
    ExpectNear(camera.WorldToViewportPoint({10 - halfWidth, 0, 15}), {0, 0, 50});
    ExpectNear(camera.WorldToViewportPoint({10 + halfWidth, 3, 25}), {1, 1, 47});
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 50}), {10 - halfWidth, 0, 15});

    // Turned with a bus heading +X, the bus's forward points up the map.
    camera.GetTransform().SetEulerAngles({90, 90, 0});
    ExpectNear(camera.WorldToViewportPoint({15, 0, 20}), {0.5f, 1.0f, 50});

    // A viewport of half the screen's width halves the aspect.
    camera.rect = {0.0f, 0.0f, 0.5f, 1.0f};
    EXPECT_NEAR(camera.Aspect(), 640.0f / 720.0f, 1e-5f);
}

TEST_F(CameraTest, MatricesAgreeWithTheViewportMapping) {
    app.GetInput().SetScreenSize(1280, 720);
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic);
        Camera& camera = MakeCamera({3, 4, 5}, {20, 130, 0});
        camera.orthographic = orthographic;
        const glm::vec3 world = camera.ViewportToWorldPoint({0.3f, 0.8f, 12.0f});
        const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(world, 1.0f);
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, 0.3f, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, 0.8f, 1e-4f);
        EXPECT_GT(ndc.z, -1.0f) << "between the clip planes";
        EXPECT_LT(ndc.z, 1.0f);
    }
}

} // namespace
} // namespace citybus::test
