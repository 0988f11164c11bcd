/*
 * Checks when PhysicsWorld counts a dynamic body as driven: it is placed through its transform
 * each step and nothing is near it. Follower builds such a car, Placer shifts it in FixedUpdate,
 * and the tests change one condition, run a few fixed steps and read DrivenBodyCount. The first
 * test sets its condition before any step, the later ones start from a body already driven, so
 * entering and leaving that state are both covered.
 */
#include "tests/physics/PhysicsTestScene.h"

#include <functional>
#include <glm/geometric.hpp>

namespace citybus::test {
namespace {

/// Moves its object by `perStep` every fixed step, as a path mover places scenery traffic.
class Placer : public ComponentOf<Placer> {
    CITYBUS_COMPONENT(Placer)
public:
    glm::vec3 perStep{0.0f, 0.0f, 0.05f};
    unsigned FramePhases() const override { return kFixedUpdatePhase; }
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().GetPosition() + perStep); }
};

// PhysicsTest keeps its helpers protected, and a test's lambda cannot reach protected members
// through a DrivenBodies&, so the ones the case tables need are made public here.
class DrivenBodies : public PhysicsTest {
public:
    // The table's cases build with these.
    using PhysicsTest::Body;
    using PhysicsTest::Spawn;
    using PhysicsTest::world;

    /// A car-like body: dynamic, no gravity, no turning, placed by its transform every step.
    GameObject& Follower(const std::string& name, const glm::vec3& position) {
        GameObject& object = Body(name, position, false, {1.8f, 1.5f, 4.3f});
        Rigidbody& body = *object.GetComponent<Rigidbody>();
        body.mass = 1300.0f;
        body.useGravity = false;
        body.freezeRotation = glm::bvec3(true);
        object.AddComponent<Placer>();
        return object;
    }
};

TEST_F(DrivenBodies, OnlyAPlacedBodyWithNothingNearIsDriven) {
    struct Case {
        const char* name;
        std::function<void(DrivenBodies&, GameObject&)> setUp;
        // Counts the whole world, not just the car: two placed bodies 40 m apart give 2.
        std::size_t driven;
    };
    const Case cases[] = {
        {"alone", [](DrivenBodies&, GameObject&) {}, 1},
        {"with gravity",
         [](DrivenBodies&, GameObject& car) { car.GetComponent<Rigidbody>()->useGravity = true; }, 0},
        {"kinematic",
         [](DrivenBodies&, GameObject& car) { car.GetComponent<Rigidbody>()->isKinematic = true; }, 0},
        {"left where it is",
         [](DrivenBodies&, GameObject& car) { car.GetComponent<Placer>()->SetEnabled(false); }, 0},
        {"a body moving by itself beside it",
         [](DrivenBodies& test, GameObject&) {
             test.Body("Bus", {4, 0, 0}).GetComponent<Rigidbody>()->useGravity = false;
         },
         0},
        {"a still kinematic body beside it",
         [](DrivenBodies& test, GameObject&) {
             test.Body("Post", {0, 0, 7}, true);
         },
         0},
        {"another placed body beside it",
         [](DrivenBodies& test, GameObject&) {
             // The cars are 1.8 m wide with centres 3 m apart, so 1.2 m stays free between them:
             // being near is enough to end the drive for both, without touching.
             test.Follower("Other", {3, 0, 0});
         },
         0},
        {"another placed body far away",
         [](DrivenBodies& test, GameObject&) {
             test.Follower("Other", {40, 0, 0});
         },
         2},
        {"a trigger volume on it",
         [](DrivenBodies& test, GameObject& car) {
             GameObject& sensor = test.Spawn("Sensor", &car.GetTransform());
             // The volume is 4.5 m long, so it spans z 2.35 to 6.85, just ahead of the car's front
             // at 2.15. As a child of the car it moves along and does not count as a neighbour.
             sensor.GetTransform().SetLocalPosition({0, 0, 4.6f});
             BoxCollider& box = sensor.AddComponent<BoxCollider>();
             box.isTrigger = true;
             box.size = {2.0f, 1.6f, 4.5f};
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case puts its car at the origin, so bodies left from the case before would be near
        // it and spoil the count.
        BuildEmpty();
        GameObject& car = Follower("Car", {0, 0, 0});
        c.setUp(*this, car);
        Steps(3);
        EXPECT_EQ(world().DrivenBodyCount(), c.driven);
    }
}

TEST_F(DrivenBodies, MotionOfItsOwnEndsTheDrive) {
    GameObject& car = Follower("Car", {0, 0, 0});
    Steps(2);
    ASSERT_EQ(world().DrivenBodyCount(), 1u);
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 1});
    EXPECT_EQ(world().DrivenBodyCount(), 0u) << "at once: the next step integrates it";
    Steps(2);
    EXPECT_EQ(world().DrivenBodyCount(), 0u) << "it keeps the velocity it was given";
    // Placer has kept moving the car all along, so the velocity was all that held the drive off.
    car.GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    Steps(2);
    EXPECT_EQ(world().DrivenBodyCount(), 1u);
}

TEST_F(DrivenBodies, ABodyDrivenAlreadyStopsBeingDrivenWhenItMayNoLongerBe) {
    struct Case {
        const char* name;
        std::function<void(DrivenBodies&, GameObject&)> change;
    };
    const Case cases[] = {
        {"gravity switched on",
         [](DrivenBodies&, GameObject& car) { car.GetComponent<Rigidbody>()->useGravity = true; }},
        {"made kinematic",
         [](DrivenBodies&, GameObject& car) { car.GetComponent<Rigidbody>()->isKinematic = true; }},
        {"wheels fitted",
         [](DrivenBodies& test, GameObject& car) {
             const WheelSetup wheels[] = {WheelSetup{{0.8f, -0.5f, 1.5f}}, WheelSetup{{-0.8f, -0.5f, 1.5f}}};
             test.world().AddWheels(*car.GetComponent<Rigidbody>(), wheels);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildEmpty();
        GameObject& car = Follower("Car", {0, 0, 0});
        Steps(3);
        // Without this check a car that was never driven would pass the final count of 0 too.
        ASSERT_EQ(world().DrivenBodyCount(), 1u);
        c.change(*this, car);
        Steps(3);
        EXPECT_EQ(world().DrivenBodyCount(), 0u);
    }
}

TEST_F(DrivenBodies, ABodyThatRunsIntoOneMeetsItAsTheDynamicBodyItIs) {
    // A 1300 kg box sliding at 6 m/s into a still-placed car of the same mass from 30 m away: the car
    // is driven until the box comes near, then takes its share of the blow. An immovable car would
    // stop the box dead.
    GameObject& car = Follower("Car", {0, 0, 0});
    // Still placed every step, yet only 0.6 m along Z over 600 steps. The car reaches 2.15 m each
    // way from its centre, so it stays in the box's path.
    car.GetComponent<Placer>()->perStep = {0.0f, 0.0f, 0.001f};
    GameObject& box = Body("Box", {-30, 0, 0}, false, glm::vec3(1.5f));
    Rigidbody& body = *box.GetComponent<Rigidbody>();
    body.mass = 1300.0f;
    body.useGravity = false;
    body.freezeRotation = glm::bvec3(true);
    Log(box);
    Steps(1);
    body.SetVelocity({6, 0, 0});
    Steps(1);
    EXPECT_EQ(world().DrivenBodyCount(), 1u) << "far apart";
    float speedAtHit = -1.0f;
    // The faces start 28.35 m apart, under 5 s at 6 m/s; 600 steps are about 12 s, so the limit
    // only ends a run in which no hit comes.
    for (int step = 0; step < 600 && collisions.empty(); ++step) {
        Steps(1);
        if (!collisions.empty()) speedAtHit = body.GetVelocity().x;
    }
    ASSERT_EQ(collisions.size(), 1u) << "the hit is heard once";
    EXPECT_EQ(world().DrivenBodyCount(), 0u) << "near: dynamic again";
    // Equal masses moving on together would share 6 m/s as 3 m/s each; the bounds leave room on
    // both sides of that.
    EXPECT_GT(speedAtHit, 1.5f) << "the car took a share of the blow";
    EXPECT_LT(speedAtHit, 5.0f) << "and the box felt it";
}

} // namespace
} // namespace citybus::test
