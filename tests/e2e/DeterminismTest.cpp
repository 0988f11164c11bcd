#include "app/Autopilot.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "scenes/GameContent.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

struct Snapshot {
    std::string scene;
    std::vector<glm::vec3> positions; ///< the bus, then every traffic car in scene order
    std::vector<glm::quat> rotations;
};

// A fresh game with one seed, driven by the autopilot for a fixed number of 1/60 s frames: far
// enough that the bus has boarded and driven among the traffic.
Snapshot Play(const GameContent& content, int frames) {
    Application app(ApplicationOptions{7, false, true});
    RegisterGameScenes(app.GetSceneManager(), content);
    app.LoadScene("MainMenu");
    Autopilot pilot(app, content, Autopilot::Plan{0, 1, 3, 1});
    for (int i = 0; i < frames; ++i) {
        pilot.BeforeFrame();
        app.Step(1.0f / 60.0f);
    }
    Snapshot snapshot;
    Scene& scene = app.GetScene();
    snapshot.scene = scene.GetName();
    std::vector<GameObject*> movers;
    if (GameObject* bus = scene.FindWithTag("Player")) movers.push_back(bus);
    for (GameObject* car : scene.FindGameObjectsWithTag("Traffic"))
        movers.push_back(car);
    for (GameObject* mover : movers) {
        snapshot.positions.push_back(mover->GetTransform().GetPosition());
        snapshot.rotations.push_back(mover->GetTransform().GetRotation());
    }
    app.CloseScene();
    return snapshot;
}

TEST(GameDeterminism, TwoRunsWithTheSameSeedPutTheBusAndTrafficInBitIdenticalPlaces) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    const Snapshot first = Play(*content, 60 * 60);
    const Snapshot second = Play(*content, 60 * 60);
    ASSERT_EQ(first.scene, "GamePlay");
    ASSERT_GT(first.positions.size(), 1u);
    EXPECT_EQ(first.scene, second.scene);
    ASSERT_EQ(first.positions.size(), second.positions.size());
    for (std::size_t i = 0; i < first.positions.size(); ++i) {
        // Exact float equality: the same bits, not merely close.
        EXPECT_EQ(first.positions[i], second.positions[i]) << "mover " << i;
        EXPECT_EQ(first.rotations[i], second.rotations[i]) << "mover " << i;
    }
}

} // namespace
} // namespace citybus::test
