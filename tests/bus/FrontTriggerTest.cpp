#include "bus/FrontTrigger.h"
#include "bus/WheelRotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineMover.h"
#include "tests/support/TestApp.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

const glm::vec3 kAway{30.0f, 0.0f, 0.0f};

/// A scenery car as the driving scene has it: a dynamic body tagged "Traffic" moved along a straight
/// path at 5 m/s, an untagged sensor volume ahead of it and two wheels. Blockers are kinematic boxes
/// put into the sensor (4.5 m ahead, clear of the car's own box). Frames are one physics step each.
class FrontTriggerTest : public TestApp {
protected:
    static constexpr float kStep = GameTime::kFixedDeltaTime;
    static constexpr float kSpeed = 5.0f; ///< m/s

    void SetUp() override {
        BuildEmpty();
        app.SetDrawHook([] {}); // frames drawn, so the wheels show their turn
        GameObject& car = MakeCar("Car", {{0, 0, 0}, {0, 0, 500}});
        body = car.GetComponent<Rigidbody>();
        mover = car.GetComponent<SplineMover>();
        sensor = car.GetComponent<FrontTrigger>();
        wheels = car.GetComponentsInChildren<WheelRotation>();
        Step(1);
    }

    /// A scenery car on an open path of its own, `startDistance` metres along it.
    GameObject& MakeCar(const std::string& name, std::vector<glm::vec3> path, float startDistance = 0.0f) {
        GameObject& car = Spawn(name);
        car.SetTag("Traffic");
        car.AddComponent<Rigidbody>().useGravity = false;
        car.AddComponent<BoxCollider>().size = {2, 1.5f, 4};
        SplineMover& carMover = car.AddComponent<SplineMover>();
        carMover.points = std::move(path);
        carMover.endMode = SplineMover::EndMode::Stop;
        carMover.speed = kSpeed;
        carMover.startDistance = startDistance;
        car.AddComponent<FrontTrigger>();
        GameObject& volume = Spawn("Sensor", &car.GetTransform());
        volume.GetTransform().SetLocalPosition({0, 0, 4.5f});
        BoxCollider& box = volume.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 4};
        for (const char* wheel : {"WheelL", "WheelR"})
            Spawn(wheel, &car.GetTransform()).AddComponent<WheelRotation>();
        return car;
    }

    GameObject& Blocker(const std::string& name, const std::string& tag) {
        GameObject& blocker = Spawn(name);
        blocker.SetTag(tag);
        blocker.GetTransform().SetPosition(kAway);
        blocker.AddComponent<Rigidbody>().isKinematic = true;
        blocker.AddComponent<BoxCollider>();
        return blocker;
    }
    /// Into the sensor of the car as it stands now.
    void PutAhead(GameObject& blocker) {
        blocker.GetTransform().SetPosition(CarPosition() + glm::vec3(0, 0, 4.5f));
    }

    void Step(int frames) { StepFrames(frames, kStep); }
    void StepFor(float seconds) { StepSeconds(seconds, kStep); }
    glm::vec3 CarPosition() const { return body->GetTransform().GetPosition(); }

    bool Stopped() const {
        bool wheelsOff = true;
        for (const WheelRotation* wheel : wheels)
            wheelsOff = wheelsOff && !wheel->IsEnabled();
        return mover->IsPaused() && body->isKinematic && wheelsOff;
    }
    bool Moving() const {
        bool wheelsOn = true;
        for (const WheelRotation* wheel : wheels)
            wheelsOn = wheelsOn && wheel->IsEnabled();
        return !mover->IsPaused() && !body->isKinematic && wheelsOn;
    }
    /// Metres the car travels over `seconds`.
    float TravelOver(float seconds) {
        const float before = CarPosition().z;
        StepFor(seconds);
        return CarPosition().z - before;
    }
    glm::quat WheelTurn() const { return wheels[0]->GetTransform().GetLocalRotation(); }

    Rigidbody* body = nullptr;
    SplineMover* mover = nullptr;
    FrontTrigger* sensor = nullptr;
    std::vector<WheelRotation*> wheels;
};

struct TagCase {
    const char* tag;
    bool stops;
};
// Stable test names in CTest: the case's name, not its bytes.
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.tag; }

class FrontTriggerTagTest : public FrontTriggerTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(FrontTriggerTagTest, OnlyThePlayerAndTrafficStopTheCar) {
    const TagCase c = GetParam();
    GameObject& blocker = Blocker("Blocker", c.tag);
    PutAhead(blocker);
    Step(3);
    const glm::quat wheelTurn = WheelTurn();
    // Short enough that a car that drives on stays clear of the blocker.
    const float travel = TravelOver(0.3f);

    EXPECT_EQ(Stopped(), c.stops);
    EXPECT_EQ(Moving(), !c.stops);
    EXPECT_EQ(Logged("Insid"), c.stops);
    EXPECT_EQ(WheelTurn() == wheelTurn, c.stops);
    EXPECT_NEAR(travel, c.stops ? 0.0f : 0.3f * kSpeed, 0.1f);
    EXPECT_EQ(sensor->delay, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Tags, FrontTriggerTagTest,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"Traffic", true},
                                           TagCase{"Untagged", false}, TagCase{"player", false},
                                           TagCase{"TrafficCar", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(FrontTriggerTest, MovesOnHalfASecondAfterTheLastBlockerHasLeft) {
    GameObject& bus = Blocker("Bus", "Player");
    GameObject& other = Blocker("Other", "Traffic");
    PutAhead(bus);
    Step(3);
    PutAhead(other);
    Step(3);
    ASSERT_TRUE(Stopped());

    bus.GetTransform().SetPosition(kAway);
    Step(1);
    EXPECT_EQ(sensor->delay, FrontTrigger::kMoveOnDelay);
    EXPECT_EQ(TravelOver(2.0f), 0.0f) << "another blocker is still in the sensor";
    EXPECT_TRUE(Stopped());

    other.GetTransform().SetPosition(kAway + glm::vec3(10, 0, 0));
    Step(1);
    StepFor(0.4f);
    EXPECT_TRUE(Stopped());
    StepFor(0.2f);
    EXPECT_TRUE(Moving());

    // The dynamic body goes where the mover puts it, and the wheels turn again.
    const glm::quat wheelTurn = WheelTurn();
    EXPECT_NEAR(TravelOver(1.0f), kSpeed, 0.2f);
    EXPECT_NE(WheelTurn(), wheelTurn);
}

TEST_F(FrontTriggerTest, ABlockerBackWithinTheDelayKeepsTheCarStopped) {
    GameObject& bus = Blocker("Bus", "Player");
    PutAhead(bus);
    Step(3);
    bus.GetTransform().SetPosition(kAway);
    StepFor(0.3f);
    PutAhead(bus);
    EXPECT_EQ(TravelOver(1.0f), 0.0f);
    EXPECT_TRUE(Stopped());
}

struct GiveWayCase {
    const char* name;
    float busYaw;   ///< degrees; 0 faces the way the car does
    float busSpeed; ///< m/s along the car's heading
    float carBacks; ///< m/s the car backs away along its path
};
void PrintTo(const GiveWayCase& c, std::ostream* os) { *os << c.name; }

class FrontTriggerGiveWayTest : public FrontTriggerTest, public ::testing::WithParamInterface<GiveWayCase> {};

TEST_P(FrontTriggerGiveWayTest, AStoppedCarBacksAwayFromABusReversingTowardsIt) {
    const GiveWayCase c = GetParam();
    StepFor(2.0f); // some path behind the car to back along
    GameObject& bus = Blocker("Bus", "Player");
    Rigidbody& busBody = *bus.GetComponent<Rigidbody>();
    busBody.isKinematic = false;
    busBody.useGravity = false;
    bus.GetTransform().SetEulerAngles({0, c.busYaw, 0});
    PutAhead(bus);
    bus.GetTransform().SetPosition(bus.GetTransform().GetPosition() + glm::vec3(0, 0, 1.5f));
    Step(3);
    ASSERT_TRUE(Stopped());
    busBody.SetVelocity({0, 0, c.busSpeed});
    const float before = CarPosition().z;
    StepFor(0.5f);
    EXPECT_NEAR(CarPosition().z - before, -0.5f * c.carBacks, 0.1f);
    EXPECT_TRUE(Stopped()) << "still waiting on the bus";
}

INSTANTIATE_TEST_SUITE_P(Buses, FrontTriggerGiveWayTest,
                         ::testing::Values(GiveWayCase{"Reversing", 0.0f, -2.0f, 2.0f},
                                           GiveWayCase{"ReversingFast", 0.0f, -8.0f,
                                                       FrontTrigger::kGiveWayAtMost},
                                           GiveWayCase{"DrivingAtTheCar", 180.0f, -2.0f, 0.0f},
                                           GiveWayCase{"DrivingAway", 0.0f, 2.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Two cars on straight paths that cross at `kCrossing`, each `lead` metres before it, and
/// whatever follows one of them; the cars that meet there see each other in their sensors.
struct CrossingCase {
    const char* name;
    float leadA;   ///< m before the crossing, along +z
    float leadB;   ///< m before the crossing, along the other path
    float angle;   ///< degrees between the paths
    bool follower; ///< a third car 10 m behind A on its path
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class FrontTriggerCrossingTest : public FrontTriggerTest, public ::testing::WithParamInterface<CrossingCase> {
protected:
    static constexpr glm::vec3 kCrossing{100.0f, 0.0f, 100.0f};
    static constexpr float kRun = 60.0f; ///< m of path on either side of the crossing
};

TEST_P(FrontTriggerCrossingTest, CarsMeetingAtACrossingWaitBrieflyAndAllGetThrough) {
    const CrossingCase c = GetParam();
    const float a = glm::radians(c.angle);
    const glm::vec3 across(std::sin(a), 0.0f, std::cos(a));
    struct Traffic {
        GameObject* car;
        glm::vec3 start;
        glm::vec3 dir;
        float lead;
        float stopped = 0.0f;
        float longest = 0.0f;
    };
    std::vector<Traffic> traffic;
    auto add = [&](const char* name, const glm::vec3& dir, float lead) {
        const glm::vec3 start = kCrossing - dir * kRun;
        GameObject& car = MakeCar(name, {start, kCrossing + dir * kRun}, kRun - lead);
        traffic.push_back({&car, start, dir, lead});
    };
    add("A", {0, 0, 1}, c.leadA);
    add("B", across, c.leadB);
    if (c.follower) add("C", {0, 0, 1}, c.leadA + 10.0f);

    bool anyStopped = false;
    float closest = 1e9f; // m between the centres of A and its follower
    for (int frame = 0; frame < static_cast<int>(20.0f / kStep); ++frame) {
        Step(1);
        for (Traffic& t : traffic) {
            const bool paused = t.car->GetComponent<SplineMover>()->IsPaused();
            anyStopped = anyStopped || paused;
            t.stopped = paused ? t.stopped + kStep : 0.0f;
            t.longest = std::max(t.longest, t.stopped);
        }
        if (c.follower)
            closest = std::min(closest, glm::distance(traffic[0].car->GetTransform().GetPosition(),
                                                      traffic[2].car->GetTransform().GetPosition()));
    }
    EXPECT_TRUE(anyStopped) << "the cars met in each other's sensors";
    for (const Traffic& t : traffic) {
        SCOPED_TRACE(t.car->GetName());
        EXPECT_LT(t.longest, 3.0f) << "waited for good";
        const float along = glm::dot(t.car->GetTransform().GetPosition() - t.start, t.dir);
        EXPECT_GT(along, kRun + 20.0f) << "through the crossing";
    }
    if (c.follower) {
        EXPECT_GT(closest, 4.5f) << "the follower still stops behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Meetings, FrontTriggerCrossingTest,
                         ::testing::Values(CrossingCase{"NoseToNose", 20.0f, 20.0f, 90.0f, false},
                                           CrossingCase{"NoseToNoseWithAFollower", 20.0f, 20.0f, 90.0f, true},
                                           CrossingCase{"AtAnAngle", 20.0f, 20.0f, 60.0f, false},
                                           CrossingCase{"OneAStepLater", 20.0f, 20.05f, 90.0f, false},
                                           CrossingCase{"OneClearlyFirst", 20.0f, 24.0f, 90.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace citybus::test
