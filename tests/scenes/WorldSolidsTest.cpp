#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "scenes/GameContent.h"
#include "scenes/WorldLayout.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace citybus::test {

// The shipped city's buildings and trunks are colliders of one object per block: a ray dropped on
// any lot meets that lot's own box, on the object of its block.
TEST(WorldSolids, ARayOnEveryLotMeetsItsOwnBoxOnItsBlocksObject) {
    std::string error;
    const std::optional<GameContent> content = LoadGameContent(CITYBUS_CONTENT_DIR, error);
    ASSERT_TRUE(content) << error;
    Application app{ApplicationOptions{1, false, false}};
    RegisterGameScenes(app.GetSceneManager(), *content);
    ASSERT_TRUE(app.LoadScene("GamePlay"));
    app.Step(1.0f / 60.0f);
    PhysicsWorld& physics = app.GetScene().GetSystem<PhysicsWorld>();
    std::size_t checked = 0;
    for (const LotLayout& lot : content->layout.lots) {
        RaycastHit hit;
        const glm::vec3 above(lot.centre.x, 200.0f, lot.centre.z);
        ASSERT_TRUE(physics.Raycast(above, {0, -1, 0}, 400.0f, hit));
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Block" + std::to_string(lot.block) + "Solids");
        const auto* box = dynamic_cast<const BoxCollider*>(hit.collider);
        ASSERT_NE(box, nullptr);
        // Its own box: standing on the lot's footprint, its roof (or the trunk's top) what the ray met.
        EXPECT_FLOAT_EQ(box->center.x, lot.centre.x);
        EXPECT_FLOAT_EQ(box->center.z, lot.centre.z);
        EXPECT_NEAR(hit.point.y, box->center.y + 0.5f * box->size.y, 1e-3f);
        EXPECT_GT(hit.point.y, 1.0f) << "a roof or a trunk, not the ground";
        ++checked;
    }
    EXPECT_GT(checked, 1000u);
}

} // namespace citybus::test
