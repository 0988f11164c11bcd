#include "tests/physics/PhysicsTestScene.h"

#include <algorithm>

namespace citybus::test {
namespace {

long StepOf(const std::string& line) { return std::stol(line.substr(line.rfind('@') + 1)); }

std::vector<long> StepsOf(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<long> steps;
    for (const std::string& line : journal)
        if (line.rfind(prefix, 0) == 0) steps.push_back(StepOf(line));
    return steps;
}

// Enter on the first step inside, a stay on each later step inside, one exit on the first step out.
void ExpectOneVisit(const std::vector<std::string>& journal, const std::string& self,
                    const std::string& other) {
    const std::vector<long> enters = StepsOf(journal, self + ":Enter:" + other);
    const std::vector<long> stays = StepsOf(journal, self + ":Stay:" + other);
    const std::vector<long> exits = StepsOf(journal, self + ":Exit:" + other);
    ASSERT_EQ(enters.size(), 1u) << self;
    ASSERT_EQ(exits.size(), 1u) << self;
    ASSERT_FALSE(stays.empty()) << self;
    for (std::size_t i = 0; i < stays.size(); ++i)
        EXPECT_EQ(stays[i], enters[0] + 1 + static_cast<long>(i)) << self << " stay " << i;
    EXPECT_EQ(exits[0], stays.back() + 1) << self;
}

TEST_F(PhysicsTest, BoxFallingThroughATriggerEntersStaysEachStepAndExitsOnce) {
    Log(Trigger("Volume", {0, 5, 0}, {4, 2, 4}));
    Log(Body("Crate", {0, 10, 0}));
    Steps(150); // about 3 s: through the volume and well below it
    ExpectOneVisit(journal, "Volume", "Crate");
    ExpectOneVisit(journal, "Crate", "Volume");
    // Both sides hear each event in the same step, the older collider first.
    EXPECT_EQ(journal[0].substr(0, journal[0].find('@')), "Volume:Enter:Crate");
    EXPECT_EQ(journal[1].substr(0, journal[1].find('@')), "Crate:Enter:Volume");
}

TEST_F(PhysicsTest, StaticCollidersNeverMeet) {
    Log(Trigger("Volume", {0, 0, 0}, {4, 4, 4}));
    Log(Box("Wall", {0, 0, 0}, {2, 2, 2}));
    Log(Trigger("Other volume", {1, 0, 0}, {4, 4, 4}));
    Steps(10);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsTest, ASensorThatSkipsSceneryStillHearsEveryBody) {
    struct Case {
        const char* name;
        bool meetsScenery;
        std::vector<std::string> heard; ///< what the sensor's body hears entering, in order
    };
    const Case cases[] = {
        {"meets scenery",
         true,
         {"Car:Enter:Kerb", "Car:Enter:Stop zone", "Car:Enter:Parked", "Car:Enter:Bus"}},
        {"skips scenery", false, {"Car:Enter:Parked", "Car:Enter:Bus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildEmpty();
        journal.clear();
        Log(Box("Kerb", {0, 0, 3}));
        Log(Trigger("Stop zone", {0, 0, 5}, {2, 2, 2}));
        Body("Parked", {0, 0, 7}, true);
        Body("Bus", {0, 0, 9}).GetComponent<Rigidbody>()->useGravity = false;
        // A kinematic car with its sensor on a child, as scenery traffic carries it.
        GameObject& car = Spawn("Car");
        car.GetTransform().SetPosition({0, 0, -20});
        car.AddComponent<Rigidbody>().isKinematic = true;
        Log(car);
        GameObject& sensor = Trigger("Sensor", {0, 0, -17}, {1, 1, 1});
        sensor.GetTransform().SetParent(&car.GetTransform());
        sensor.GetComponent<BoxCollider>()->meetsScenery = c.meetsScenery;
        std::vector<std::string> heard;
        for (int step = 0; step < 120; ++step) {
            car.GetTransform().SetPosition(car.GetTransform().GetPosition() + glm::vec3(0, 0, 0.25f));
            Steps(1);
        }
        for (const std::string& line : journal)
            if (line.rfind("Car:Enter:", 0) == 0) heard.push_back(line.substr(0, line.find('@')));
        EXPECT_EQ(heard, c.heard);
        // Scenery hears no more of the sensor than the sensor does of it.
        EXPECT_EQ(Count("Kerb:Enter:Sensor") + Count("Stop zone:Enter:Sensor"), c.meetsScenery ? 2 : 0);
    }
}

TEST_F(PhysicsTest, ASensorLeftAloneHearsWhatOneMeetingSceneryHearsOnTheSameSteps) {
    // A sensor skipping scenery lies dormant while no other body is near; one meeting scenery never
    // does. A block, another car's sensor and a body moving by itself pass both alike, after the car
    // was moved while nothing was near; a ray meets the sensor where it was moved to.
    std::vector<std::string> heard[2];
    for (const bool meetsScenery : {true, false}) {
        SCOPED_TRACE(meetsScenery ? "meets scenery" : "skips scenery");
        BuildEmpty();
        journal.clear();
        const long start = std::lround(app.GetTime().Now() / kStep);
        const auto car = [this](const std::string& name, const glm::vec3& at, bool sensorMeetsScenery) {
            GameObject& object = Spawn(name);
            object.GetTransform().SetPosition(at);
            object.AddComponent<Rigidbody>().isKinematic = true;
            GameObject& sensor = Trigger(name + " sensor", at + glm::vec3(0, 0, 3), {2.0f, 1.6f, 4.5f});
            sensor.GetTransform().SetParent(&object.GetTransform());
            sensor.GetComponent<BoxCollider>()->meetsScenery = sensorMeetsScenery;
            return &object;
        };
        GameObject& mine = *car("Car", {0, 0, 0}, meetsScenery);
        Log(mine);
        GameObject& other = *car("Other", {0, 0, -80}, false);
        GameObject& block = Body("Block", {0, 0, 80}, true);
        GameObject& bus = Body("Bus", {60, 0, 13});
        bus.GetComponent<Rigidbody>()->useGravity = false;
        Steps(30);
        mine.GetTransform().SetPosition({0, 0, 10});
        Steps(1);
        RaycastHit hit;
        ASSERT_TRUE(world().Raycast({0, 10, 13}, {0, -1, 0}, 20.0f, hit, true));
        EXPECT_EQ(hit.collider->GetGameObject().GetName(), "Car sensor");
        EXPECT_FALSE(world().Raycast({0, 10, 3}, {0, -1, 0}, 20.0f, hit, true));
        bus.GetComponent<Rigidbody>()->SetVelocity({-6, 0, 0});
        for (int step = 0; step < 900; ++step) {
            block.GetTransform().SetPosition(block.GetTransform().GetPosition() - glm::vec3(0, 0, 0.2f));
            other.GetTransform().SetPosition(other.GetTransform().GetPosition() + glm::vec3(0, 0, 0.2f));
            Steps(1);
        }
        // Steps counted from the start of the case.
        for (const std::string& line : journal)
            heard[meetsScenery ? 0 : 1].push_back(line.substr(0, line.rfind('@') + 1) +
                                                  std::to_string(StepOf(line) - start));
    }
    for (const char* passer : {"Block", "Other sensor", "Bus"})
        ExpectOneVisit(heard[0], "Car", passer);
    EXPECT_EQ(heard[1], heard[0]);
}

TEST_F(PhysicsTest, ChildColliderEventsReachTheBodyObjectToo) {
    Log(Trigger("Volume", {0, 0, 0}, {4, 4, 4}));
    GameObject& bus = Spawn("Bus");
    bus.GetTransform().SetPosition({0, 0, 0});
    bus.AddComponent<Rigidbody>().isKinematic = true;
    Log(bus);
    Log(Box("Bumper", {0, 0, 1}, glm::vec3(0.5f), &bus.GetTransform()));
    Steps(2);
    EXPECT_EQ(Count("Bumper:Enter:Volume"), 1);
    EXPECT_EQ(Count("Bus:Enter:Volume"), 1);
    EXPECT_EQ(Count("Volume:Enter:Bumper"), 1);
    EXPECT_EQ(Count("Bus:Stay:Volume"), 1);
}

// The kinematic and static filtering trap: a kinematic body meeting a static volume, even while
// standing still long enough for Bullet to want it asleep.
TEST_F(PhysicsTest, KinematicBodyMovedThroughAStaticTriggerEntersStaysAndExits) {
    struct Case {
        const char* name;
        bool triggerOnBody; ///< a walking passenger's collider is a trigger itself
    };
    for (const Case& c : {Case{"solid collider", false}, Case{"trigger collider", true}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject& volume = Trigger("Waypoint", {0, 0, 0}, {2, 2, 2});
        Log(volume);
        GameObject& walker = Body("Walker", {-5, 0, 0}, true);
        walker.GetComponent<BoxCollider>()->isTrigger = c.triggerOnBody;
        Log(walker);
        for (int i = 0; i <= 50; ++i) { // 0.2 m per step up to the middle
            walker.GetTransform().SetPosition({-5.0f + 0.1f * static_cast<float>(i), 0, 0});
            Steps(1);
        }
        Steps(150); // 3 s standing inside
        EXPECT_EQ(Count("Waypoint:Enter:Walker"), 1);
        EXPECT_GE(Count("Walker:Stay:Waypoint"), 150);
        for (int i = 0; i <= 50; ++i) {
            walker.GetTransform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
            Steps(1);
        }
        EXPECT_EQ(Count("Waypoint:Exit:Walker"), 1);
        EXPECT_EQ(Count("Walker:Exit:Waypoint"), 1);
        scene().Destroy(volume);
        scene().Destroy(walker);
        Steps(1);
    }
}

TEST_F(PhysicsTest, AKinematicBodyThatStoodStillIsMetWhereItIsPlacedNext) {
    struct Case {
        const char* name;
        bool triggerOnBody; ///< a car's sensor onto a kerb, or the car into a stop zone
    };
    for (const Case& c : {Case{"solid collider into a still trigger", false},
                          Case{"trigger collider onto a still box", true}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject& still =
            c.triggerOnBody ? Box("Still", {20, 0, 0}, {2, 2, 2}) : Trigger("Still", {20, 0, 0}, {2, 2, 2});
        GameObject& car = Body("Car", {0, 0, 0}, true);
        car.GetComponent<BoxCollider>()->isTrigger = c.triggerOnBody;
        Log(car);
        Steps(30); // long enough for Bullet to count it as settled
        car.GetTransform().SetPosition({20, 0, 0});
        Steps(2);
        EXPECT_EQ(Count("Car:Enter:Still"), 1);
        car.GetTransform().SetPosition({0, 0, 0});
        Steps(2);
        EXPECT_EQ(Count("Car:Exit:Still"), 1);
        scene().Destroy(still);
        scene().Destroy(car);
        Steps(1);
    }
}

// A collider that stops taking part ends its overlaps: the side left behind hears the exit at the
// next step, the side that left hears nothing; a destroyed collider leaves nothing to name.
TEST_F(PhysicsTest, LeavingTheWorldEndsOverlapsWithAnExitForTheOtherSide) {
    enum class Leave { Deactivate, DisableCollider, DisableBody, Destroy };
    struct Case {
        const char* name;
        Leave leave;
        int volumeExits;
        int crateExits;
    };
    const Case cases[] = {
        {"object deactivated", Leave::Deactivate, 1, 0},
        {"collider disabled", Leave::DisableCollider, 1, 0},
        {"body disabled: its collider turns static, and statics do not meet", Leave::DisableBody, 1, 1},
        {"object destroyed", Leave::Destroy, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject& volume = Trigger("Volume", {0, 0, 0}, {4, 4, 4});
        Log(volume);
        GameObject& crate = Body("Crate", {0, 0, 0}, true);
        Log(crate);
        Steps(3);
        ASSERT_EQ(Count("Volume:Enter:Crate"), 1);
        switch (c.leave) {
        case Leave::Deactivate: crate.SetActive(false); break;
        case Leave::DisableCollider: crate.GetComponent<BoxCollider>()->SetEnabled(false); break;
        case Leave::DisableBody: crate.GetComponent<Rigidbody>()->SetEnabled(false); break;
        case Leave::Destroy: scene().Destroy(crate); break;
        }
        Steps(3);
        EXPECT_EQ(Count("Volume:Exit:Crate"), c.volumeExits);
        EXPECT_EQ(Count("Crate:Exit:Volume"), c.crateExits);
        EXPECT_EQ(world().ColliderCount(), c.leave == Leave::DisableBody ? 2u : 1u);
        if (c.leave == Leave::Deactivate) {
            // Back in the world, inside the volume again: a fresh enter.
            crate.SetActive(true);
            Steps(1);
            EXPECT_EQ(Count("Volume:Enter:Crate"), 2);
        }
        scene().Destroy(volume);
        if (c.leave != Leave::Destroy) scene().Destroy(crate);
        Steps(1);
    }
}

TEST_F(PhysicsTest, TurningAColliderIntoATriggerEndsTheSolidContactAndStartsAnOverlap) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& passenger = Body("Passenger", {0, 0.5f, 0});
    Log(passenger);
    Steps(20);
    EXPECT_EQ(Count("Passenger:Hit:Floor"), 1);
    EXPECT_NEAR(passenger.GetTransform().GetPosition().y, 0.5f, 0.05f);
    passenger.GetComponent<Rigidbody>()->isKinematic = true;
    passenger.GetComponent<BoxCollider>()->isTrigger = true;
    Steps(2);
    // The floor is not a trigger, but the passenger now is: the pair becomes an overlap.
    EXPECT_EQ(Count("Passenger:Enter:Floor"), 1);
    EXPECT_EQ(Count("Passenger:Stay:Floor"), 1);
}

} // namespace
} // namespace citybus::test
