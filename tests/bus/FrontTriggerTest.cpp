#include "bus/FrontTrigger.h"
#include "bus/WheelRotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/spline/SplineMover.h"
#include "tests/support/TestApp.h"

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
        GameObject& car = Spawn("Car");
        car.SetTag("Traffic");
        body = &car.AddComponent<Rigidbody>();
        body->useGravity = false;
        car.AddComponent<BoxCollider>().size = {2, 1.5f, 4};
        mover = &car.AddComponent<SplineMover>();
        mover->points = {{0, 0, 0}, {0, 0, 500}};
        mover->endMode = SplineMover::EndMode::Stop;
        mover->speed = kSpeed;
        sensor = &car.AddComponent<FrontTrigger>();
        GameObject& volume = Spawn("Sensor", &car.GetTransform());
        volume.GetTransform().SetLocalPosition({0, 0, 4.5f});
        BoxCollider& box = volume.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 4};
        for (const char* name : {"WheelL", "WheelR"})
            wheels.push_back(&Spawn(name, &car.GetTransform()).AddComponent<WheelRotation>());
        Step(1);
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

} // namespace
} // namespace citybus::test
