#include "platform/bullet/BulletWorld.h"

#include <gtest/gtest.h>
#include <vector>

namespace citybus::test {
namespace {

// Still boxes kept as children of their cell's object: ids, ray hits and rebuilding one into a body.
class CellMembers : public ::testing::Test {
protected:
    BulletWorld world{glm::vec3(0.0f, -9.81f, 0.0f)};

    BulletWorld::Id StillBox(std::uint32_t user, const glm::vec3& at) {
        BulletWorld::ObjectSettings settings;
        settings.user = user;
        const BulletWorld::Box box{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
        return world.CreateObject(settings, std::span(&box, 1), Pose{at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    }

    // The user of what a ray along +Z from `origin` meets first; 0 for nothing.
    std::uint32_t Hit(const glm::vec3& origin) {
        BulletWorld::RayHit hit;
        return world.Raycast(origin, {0, 0, 1}, 100.0f, false, hit) ? hit.user : 0u;
    }
};

TEST_F(CellMembers, RaysFindTheRightBoxAsTheCellGrowsShrinksAndGrowsAgain) {
    std::vector<BulletWorld::Id> row;
    for (std::uint32_t i = 0; i < 20; ++i)
        row.push_back(StillBox(i + 1, {4.0f * static_cast<float>(i), 0.0f, 10.0f}));
    world.Step(1.0f / 60.0f); // the cell's arrays are fitted to its twenty children
    for (std::uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(Hit({4.0f * static_cast<float>(i), 0.0f, 0.0f}), i + 1) << i;
    // The first leaves (the last child takes its place), then one more joins the fitted cell.
    world.DestroyObject(row[0]);
    EXPECT_FALSE(world.IsAlive(row[0]));
    EXPECT_EQ(Hit({0.0f, 0.0f, 0.0f}), 0u);
    EXPECT_EQ(Hit({76.0f, 0.0f, 0.0f}), 20u);
    const BulletWorld::Id late = StillBox(99, {0.0f, 0.0f, 20.0f});
    EXPECT_EQ(Hit({0.0f, 0.0f, 0.0f}), 99u);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Hit({0.0f, 0.0f, 0.0f}), 99u);
    EXPECT_EQ(Hit({76.0f, 0.0f, 0.0f}), 20u);
    // The new box reuses the record of the one that left; the old id stays dead.
    EXPECT_TRUE(world.IsAlive(late));
    EXPECT_FALSE(world.IsAlive(row[0]));
    world.DestroyObject(row[0]);
    EXPECT_TRUE(world.IsAlive(late));
    EXPECT_EQ(world.ObjectCount(), 20u);
}

TEST_F(CellMembers, AMemberRebuiltIntoABodyKeepsItsIdUntilDestroyed) {
    const BulletWorld::Id neighbour = StillBox(1, {0.0f, 0.0f, 10.0f});
    const BulletWorld::Id box = StillBox(2, {10.0f, 20.0f, 10.0f});
    BulletWorld::ObjectSettings falling;
    falling.motion = BulletWorld::Motion::Dynamic;
    falling.mass = 1.0f;
    falling.owner = 7;
    falling.user = 3;
    const BulletWorld::Box shape{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
    world.RebuildObject(box, falling, std::span(&shape, 1));
    ASSERT_TRUE(world.IsAlive(box));
    EXPECT_EQ(Hit({10.0f, 20.0f, 0.0f}), 3u); // a body of its own now, with its new user
    for (int i = 0; i < 30; ++i)
        world.Step(1.0f / 60.0f);
    EXPECT_LT(world.GetPose(box).position.y, 19.0f);
    EXPECT_LT(world.GetLinearVelocity(box).y, -1.0f);
    world.SetPose(box, Pose{{10.0f, 50.0f, 10.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)});
    EXPECT_EQ(world.GetPose(box).position, glm::vec3(10.0f, 50.0f, 10.0f));
    EXPECT_EQ(world.ObjectCount(), 2u);
    world.DestroyObject(box);
    EXPECT_FALSE(world.IsAlive(box));
    EXPECT_EQ(Hit({10.0f, 50.0f, 0.0f}), 0u);
    EXPECT_EQ(Hit({0.0f, 0.0f, 0.0f}), 1u);
    EXPECT_TRUE(world.IsAlive(neighbour));
    EXPECT_EQ(world.ObjectCount(), 1u);
}

// The registry compares a still collider's pose with what Bullet has, so what it gave must come back
// bit for bit, not rounded through Bullet's matrix.
TEST_F(CellMembers, AStillObjectReadsBackExactlyThePoseItWasGiven) {
    const Pose turned{{3.1f, 0.7f, -9.3f}, glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, -0.2f))};
    const Pose moved{{-4.2f, 1.3f, 5.9f}, glm::normalize(glm::quat(0.3f, -0.7f, 0.2f, 0.6f))};
    const BulletWorld::Box box{glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f)};
    BulletWorld::ObjectSettings member;
    BulletWorld::ObjectSettings volume; // a trigger keeps an object of its own
    volume.trigger = true;
    for (const BulletWorld::ObjectSettings& settings : {member, volume}) {
        const BulletWorld::Id id = world.CreateObject(settings, std::span(&box, 1), turned);
        EXPECT_EQ(world.GetPose(id), turned) << settings.trigger;
        world.SetPose(id, moved);
        world.Step(1.0f / 60.0f);
        EXPECT_EQ(world.GetPose(id), moved) << settings.trigger;
    }
    // A body made still stays where the step left it.
    BulletWorld::ObjectSettings falling;
    falling.motion = BulletWorld::Motion::Dynamic;
    falling.mass = 1.0f;
    falling.owner = 7;
    const BulletWorld::Id body = world.CreateObject(falling, std::span(&box, 1), turned);
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 60.0f);
    const Pose fallen = world.GetPose(body);
    EXPECT_LT(fallen.position.y, turned.position.y);
    world.RebuildObject(body, BulletWorld::ObjectSettings{}, std::span(&box, 1));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.GetPose(body), fallen);
}

} // namespace
} // namespace citybus::test
