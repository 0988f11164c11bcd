#include "tests/physics/PhysicsTestScene.h"

#include <glm/geometric.hpp>

namespace citybus::test {
namespace {

TEST_F(PhysicsTest, CollisionEnterReportsTheSpeedJustBeforeTheImpact) {
    CreateGround(scene(), {});
    GameObject& crate = Body("Crate", {10, 5.0f, 10}); // mid-tile, its bottom 4.5 m above the ground
    crate.GetComponent<Rigidbody>()->mass = 20.0f;
    Log(crate);
    Steps(100);
    ASSERT_EQ(collisions.size(), 1u); // resting afterwards is no new collision
    const Collision& hit = collisions[0];
    // sqrt(2 g h) for 4.5 m is 9.40 m/s; the solver has stopped the box by the time we hear of it.
    EXPECT_NEAR(glm::length(hit.relativeVelocity), 9.4f, 0.3f);
    EXPECT_LT(hit.ownVelocity.y, -9.0f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject->GetName().rfind("Tile", 0), 0u);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-3f); // from the ground toward the crate
    EXPECT_NEAR(crate.GetTransform().GetPosition().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, BothSidesOfAHitHearItWithVelocitiesSeenFromThemselves) {
    GameObject& left = Body("Left", {-2, 0, 0});
    GameObject& right = Body("Right", {2, 0, 0});
    for (GameObject* object : {&left, &right}) {
        object->GetComponent<Rigidbody>()->useGravity = false;
        Log(*object);
    }
    left.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    right.GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
    Steps(40);
    ASSERT_EQ(collisions.size(), 2u);
    EXPECT_EQ(collisions[0].gameObject, &right); // Left is older: it hears first
    EXPECT_NEAR(collisions[0].relativeVelocity.x, 8.0f, 1e-3f);
    EXPECT_EQ(collisions[1].rigidbody, left.GetComponent<Rigidbody>());
    EXPECT_NEAR(collisions[1].relativeVelocity.x, -8.0f, 1e-3f);
    EXPECT_NEAR(collisions[1].contacts[0].normal.x, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, BodiesFollowOrDriveTheirTransforms) {
    CreateGround(scene(), {});
    GameObject& dynamic = Body("Dynamic", {0, 3, 0});
    GameObject& kinematic = Body("Kinematic", {5, 3, 0}, true);
    Steps(60);
    EXPECT_NEAR(dynamic.GetTransform().GetPosition().y, 0.5f, 0.05f);      // fell and rests
    EXPECT_EQ(kinematic.GetTransform().GetPosition(), glm::vec3(5, 3, 0)); // no gravity on it

    // Someone moves the transforms: the dynamic body is teleported, the kinematic one follows
    // and reports the speed it moved at.
    dynamic.GetTransform().SetPosition({0, 10, 0});
    kinematic.GetTransform().SetPosition({5.2f, 3, 0});
    Steps(1);
    EXPECT_GT(dynamic.GetTransform().GetPosition().y, 9.9f);
    EXPECT_NEAR(kinematic.GetComponent<Rigidbody>()->GetVelocity().x, 10.0f, 1e-3f);

    // Released, the kinematic body falls; held again, it stays where the transform is.
    kinematic.GetComponent<Rigidbody>()->isKinematic = false;
    Steps(10);
    EXPECT_LT(kinematic.GetTransform().GetPosition().y, 2.9f);
    kinematic.GetComponent<Rigidbody>()->isKinematic = true;
    const glm::vec3 held = kinematic.GetTransform().GetPosition();
    Steps(10);
    EXPECT_EQ(kinematic.GetTransform().GetPosition(), held);
    EXPECT_EQ(kinematic.GetComponent<Rigidbody>()->GetVelocity(), glm::vec3(0.0f));
}

// Passengers are cloned from the scene's: a clone must be a body of its own, not the original's.
TEST_F(PhysicsTest, AClonedBodyIsSimulatedOnItsOwn) {
    CreateGround(scene(), {});
    GameObject& original = Body("Passenger", {10, 0.5f, 10});
    original.GetComponent<Rigidbody>()->isKinematic = true;
    GameObject& clone = scene().Instantiate(original, glm::vec3(20, 5, 10), glm::quat(1, 0, 0, 0));
    clone.GetComponent<Rigidbody>()->isKinematic = false;
    Log(clone);
    scene().Destroy(original);
    Steps(100);
    EXPECT_EQ(world().BodyCount(), 1u);
    EXPECT_EQ(Count("Passenger(Clone):Hit:"), 1);
    EXPECT_NEAR(clone.GetTransform().GetPosition().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ASleepingBodyIsWokenByAHitAfterOthersLeftOrChangedKind) {
    // Bullet numbers the bodies it moves in the order of its objects: a body leaving reorders them,
    // and one turning dynamic joins them. The crate at rest has fallen asleep by then.
    CreateGround(scene(), {});
    GameObject& early = Body("Early", {30, 0.5f, 10});
    GameObject& crate = Body("Crate", {10, 0.5f, 10});
    GameObject& hanging = Body("Hanging", {20, 3.0f, 10}, true);
    Steps(200);
    scene().Destroy(early);
    hanging.GetComponent<Rigidbody>()->isKinematic = false;
    GameObject& striker = Body("Striker", {4, 0.6f, 10});
    striker.GetComponent<Rigidbody>()->useGravity = false;
    striker.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    Log(crate);
    Steps(120);
    EXPECT_GE(Count("Crate:Hit:Striker"), 1);
    EXPECT_GT(crate.GetTransform().GetPosition().x, 10.5f) << "woken and pushed";
    EXPECT_NEAR(hanging.GetTransform().GetPosition().y, 0.5f, 0.05f) << "fell once dynamic";
}

TEST_F(PhysicsTest, RaycastFindsTheNearestSolidAndTriggersOnlyWhenAsked) {
    Trigger("Volume", {0, 0, 3}, {2, 2, 2});
    GameObject& wall = Box("Wall", {0, 0, 6}, {2, 2, 1});
    GameObject& body = Body("Crate", {0, 0, 10}, true);
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit, true));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Volume");
    ASSERT_TRUE(world().Raycast({0, 0, 8}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, body.GetComponent<Rigidbody>());
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 5.0f, hit));
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 0}, 5.0f, hit)); // no direction, no ray
}

// A ray cast right after a step meets a body the step moved, and the trigger volume riding it,
// where the step left them.
TEST_F(PhysicsTest, ARayRightAfterAStepMeetsWhatTheStepMovedWhereItNowIs) {
    GameObject& body = Body("Crate", {0, 0, 0});
    body.GetComponent<Rigidbody>()->useGravity = false;
    GameObject& volume = Trigger("Ahead", {0, 0, 3}, {1, 1, 2});
    volume.GetTransform().SetParent(&body.GetTransform());
    Steps(1);
    body.GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
    Steps(30);
    const float x = body.GetTransform().GetPosition().x;
    ASSERT_GT(x, 4.0f) << "the step moved it";
    RaycastHit hit;
    // Near its far edge: a volume left one step behind (0.2 m) is missed there.
    ASSERT_TRUE(world().Raycast({x + 0.45f, 0, 10}, {0, 0, -1}, 20.0f, hit, true));
    EXPECT_EQ(hit.collider, volume.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 6.0f, 0.05f);
    ASSERT_TRUE(world().Raycast({x, 0, 10}, {0, 0, -1}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, body.GetComponent<Rigidbody>());
    EXPECT_FALSE(world().Raycast({0, 0, 10}, {0, 0, -1}, 20.0f, hit, true)) << "nothing left where it was";
}

// Several rays cast at once meet what one ray at a time meets, a collider moved since the last
// step included; still ones are not read again for them.
TEST_F(PhysicsTest, RaysCastTogetherMeetWhatRaysCastOneByOneMeet) {
    Trigger("Volume", {0, 0, 3}, {2, 2, 2});
    GameObject& wall = Box("Wall", {0, 0, 6}, {2, 2, 1});
    Body("Crate", {0, 0, 10}, true);
    Steps(1);
    wall.GetTransform().SetPosition({0, 0, 7}); // after the step, before the query
    const PhysicsWorld::Ray rays[] = {
        {{0, 0, 0}, {0, 0, 1}, 20.0f}, {{0, 0, 8}, {0, 0, 1}, 20.0f}, {{0, 0, 0}, {0, 0, 1}, 5.0f},
        {{0, 0, 0}, {0, 0, 0}, 5.0f},  {{5, 0, 0}, {0, 0, 1}, 20.0f}, {{0, 0, 20}, {0, 0, -1}, 30.0f},
    };
    for (const bool triggers : {false, true}) {
        SCOPED_TRACE(triggers ? "with triggers" : "solids only");
        RaycastHit together[std::size(rays)];
        bool found[std::size(rays)] = {};
        world().RaycastEach(rays, together, found, triggers);
        EXPECT_LE(world().SyncedColliderCount(), 1u) << "at most the moved wall";
        for (std::size_t i = 0; i < std::size(rays); ++i) {
            SCOPED_TRACE(i);
            RaycastHit alone;
            ASSERT_EQ(found[i], world().Raycast(rays[i].origin, rays[i].direction, rays[i].maxDistance, alone,
                                                triggers));
            if (!found[i]) continue;
            EXPECT_EQ(together[i].collider, alone.collider);
            EXPECT_EQ(together[i].rigidbody, alone.rigidbody);
            EXPECT_EQ(together[i].distance, alone.distance);
            EXPECT_EQ(together[i].point, alone.point);
        }
    }
    RaycastHit first;
    bool met = false;
    world().RaycastEach(std::span(rays, 1), std::span(&first, 1), std::span(&met, 1));
    ASSERT_TRUE(met);
    EXPECT_EQ(first.collider, wall.GetComponent<BoxCollider>());
    EXPECT_NEAR(first.distance, 6.5f, 1e-3f) << "where the wall was moved to";
}

TEST_F(PhysicsTest, RaysBetweenStepsSeeWhatMovedOrJoinedSinceTheLastRay) {
    GameObject& wall = Box("Wall", {0, 0, 6}, {2, 2, 1});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit)); // nothing changed: the same answer
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    wall.GetTransform().SetPosition({0, 0, 12});
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
    GameObject& crate = Body("Crate", {0, 0, 9}, true);
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    crate.GetTransform().SetPosition({0, 0, 4});
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    crate.GetTransform().SetPosition({6, 0, 4}); // off the first ray: found where it now is alone
    ASSERT_TRUE(world().Raycast({6, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
    crate.GetTransform().SetPosition({0, 0, 4});
    crate.GetComponent<Rigidbody>()->SetEnabled(false);
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit)); // a still box where the body was
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    crate.SetActive(false);
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<BoxCollider>());
}

// Between steps a body is found where its transform says even when only a parent moved it, a
// parent it was given since the last ray, or a part between it and a volume riding it.
TEST_F(PhysicsTest, RaysBetweenStepsSeeBodiesMovedByTheirParentsAndVolumesByTheirArms) {
    GameObject& crate = Body("Crate", {0, 0, 9}, true);
    GameObject& arm = Spawn("Arm", &crate.GetTransform());
    GameObject& volume = Trigger("Ahead", {0, 0, 0}, {1, 1, 1});
    volume.GetTransform().SetParent(&arm.GetTransform(), false);
    arm.GetTransform().SetLocalPosition({3, 0, 0});
    GameObject& rack = Spawn("Rack");
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
    crate.GetTransform().SetParent(&rack.GetTransform());
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f) << "a new parent alone moves nothing";
    rack.GetTransform().SetPosition({0, 0, -4});
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "moved with its new parent";
    ASSERT_TRUE(world().Raycast({3, 0, 0}, {0, 0, 1}, 20.0f, hit, true));
    EXPECT_EQ(hit.collider, volume.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    arm.GetTransform().SetLocalPosition({3, 0, 2});
    ASSERT_TRUE(world().Raycast({3, 0, 0}, {0, 0, 1}, 20.0f, hit, true));
    EXPECT_EQ(hit.collider, volume.GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f) << "the volume went with its arm";
    crate.GetTransform().SetParent(nullptr);
    rack.GetTransform().SetPosition({0, 0, 0});
    ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "its old parent no longer moves it";
}

TEST_F(PhysicsTest, BadSizesAndMassesAreLoggedAndNothingBreaks) {
    GameObject& flat = Box("Flat", {0, 0, 5}, {2, 0, 2});
    GameObject& crate = Body("Crate", {0, 10, 0});
    crate.GetComponent<Rigidbody>()->mass = -3.0f;
    Steps(10);
    EXPECT_TRUE(Logged("BoxCollider on Flat: size must be positive and finite; the collider is left out"));
    EXPECT_EQ(app.GetLog().CountStartingWith("Rigidbody on Crate: mass must be a positive number of kg"), 1);
    EXPECT_LT(crate.GetTransform().GetPosition().y, 10.0f); // still simulated, as 1 kg
    RaycastHit hit;
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
    // Fixed in place: it takes part from the next step on.
    flat.GetComponent<BoxCollider>()->size = {2, 2, 2};
    EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
}

// A kinematic body the last step boxed is found where it was placed since, off the line of its
// old box, and no longer where it stood.
TEST_F(PhysicsTest, RaysBetweenStepsFindAKinematicBodyPlacedSinceTheStep) {
    GameObject& crate = Body("Crate", {0, 0, 9}, true);
    Steps(2);
    crate.GetTransform().SetPosition({6, 0, 4});
    RaycastHit hit;
    ASSERT_TRUE(world().Raycast({6, 0, 0}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.rigidbody, crate.GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
}

} // namespace
} // namespace citybus::test
