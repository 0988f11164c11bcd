#include "tests/physics/PhysicsTestScene.h"

#include <functional>

namespace citybus::test {
namespace {

// A street of still scenery: a physics step reads none of it until something moves.
class StillColliders : public PhysicsTest {
protected:
    static constexpr int kRows = 40;
    static constexpr int kColumns = 30; // far apart along X, so several cells of ground hold them

    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject& street = Spawn("Street");
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                Box("Lot" + std::to_string(r) + "-" + std::to_string(c),
                    {40.0f * static_cast<float>(c), 0.0f, 10.0f * static_cast<float>(r)}, glm::vec3(2.0f),
                    &street.GetTransform());
        Steps(1);
    }

    GameObject& Find(const std::string& path) {
        GameObject* object = scene().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }

    // The collider the ray along +Z from `origin` meets first, by name; "" for none.
    std::string Hit(const glm::vec3& origin) {
        RaycastHit hit;
        return world().Raycast(origin, {0, 0, 1}, 1000.0f, hit) ? hit.collider->GetGameObject().GetName()
                                                                : "";
    }
};

TEST_F(StillColliders, AStepSyncsOnlyWhatJoinedOrMoved) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::size_t synced; ///< at the step after the act
    };
    const Case cases[] = {
        {"nothing moves", [] {}, 0},
        {"one moves",
         [this] {
             Find("Street/Lot3-4").GetTransform().SetPosition({160, 0, 35});
         },
         1},
        {"one is written with the same pose",
         [this] {
             Transform& lot = Find("Street/Lot5-5").GetTransform();
             lot.SetPosition(lot.GetPosition());
         },
         1},
        {"a new one joins",
         [this] {
             Box("Late", {0, 0, -20});
         },
         1},
        {"the parent of them all moves",
         [this] {
             Find("Street").GetTransform().SetPosition({0, 0, 1});
         },
         kRows * kColumns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps(1);
        EXPECT_EQ(world().SyncedColliderCount(), 0u);
        c.act();
        Steps(1);
        EXPECT_EQ(world().SyncedColliderCount(), c.synced);
        Steps(1);
        EXPECT_EQ(world().SyncedColliderCount(), 0u);
    }
}

TEST_F(StillColliders, MovedAndRemovedSceneryIsWhereTheTransformsSay) {
    ASSERT_EQ(Hit({0, 0, -5}), "Lot0-0");
    // Moved within its cell of ground, then far into another one.
    Find("Street/Lot0-0").GetTransform().SetPosition({0, 0, 405});
    Steps(1);
    EXPECT_EQ(Hit({0, 0, -5}), "Lot1-0");
    EXPECT_EQ(Hit({0, 0, 401}), "Lot0-0");
    Find("Street/Lot0-0").GetTransform().SetPosition({3000, 0, 0});
    Steps(1);
    EXPECT_EQ(Hit({3000, 0, -5}), "Lot0-0");
    EXPECT_EQ(Hit({0, 0, 401}), "");
    // Switched off, destroyed: gone from its cell, the others of the cell stay.
    Find("Street/Lot1-0").GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(Hit({0, 0, -5}), "Lot2-0");
    scene().Destroy(Find("Street/Lot2-0"));
    Steps(1);
    EXPECT_EQ(Hit({0, 0, -5}), "Lot3-0");
    EXPECT_EQ(Hit({40, 0, -5}), "Lot0-1");
}

TEST_F(StillColliders, SceneryPutUnderABodyRidesItAndIsStillAgainWhenTheBodyGoes) {
    GameObject& crate = Body("Crate", {0, 50, -30});
    GameObject& lot = Find("Street/Lot0-0");
    lot.GetTransform().SetParent(&crate.GetTransform());
    lot.GetTransform().SetLocalPosition({0, -2, 0});
    Steps(30);
    EXPECT_EQ(lot.GetComponent<BoxCollider>()->GetAttachedRigidbody(), crate.GetComponent<Rigidbody>());
    const float fallen = lot.GetTransform().GetPosition().y;
    EXPECT_LT(fallen, 47.0f);
    // The body gone, the box is still scenery where it was left.
    crate.GetComponent<Rigidbody>()->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(lot.GetComponent<BoxCollider>()->GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(Hit({0, fallen, -40}), "Lot0-0");
    Steps(2);
    EXPECT_EQ(world().SyncedColliderCount(), 0u);
}

} // namespace
} // namespace citybus::test
