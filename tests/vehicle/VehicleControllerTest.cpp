#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/VehicleWheelModels.h"
#include "tests/vehicle/BusTestScene.h"

#include <cstring>
#include <vector>

namespace citybus::test {
namespace {

constexpr VehicleInput kCoast{};
constexpr VehicleInput kFullThrottle{1.0f, 0.0f, 0.0f, false};
constexpr VehicleInput kFullBrake{0.0f, 1.0f, 0.0f, false};

TEST_F(BusTest, AcceleratesFrom0To50In8To14SecondsAndTopsOutBetween70And90) {
    Bus().KillOrStartEngine();
    int steps = 0;
    while (SpeedKmh() < 50.0f && steps < 1000) {
        Drive(kStep, kFullThrottle);
        ++steps;
    }
    const float seconds = static_cast<float>(steps) * kStep;
    RecordProperty("seconds0to50", std::to_string(seconds));
    EXPECT_GE(seconds, 8.0f);
    EXPECT_LE(seconds, 14.0f);
    float top = 0.0f;
    for (int i = 0; i < 2000; ++i) { // 40 s more, flat out
        Drive(kStep, kFullThrottle);
        top = std::max(top, SpeedKmh());
    }
    RecordProperty("topSpeedKmh", std::to_string(top));
    EXPECT_GE(top, 70.0f);
    EXPECT_LE(top, 90.0f);
    EXPECT_NEAR(SpeedKmh(), top, 0.5f); // settled there, not still climbing
}

TEST_F(BusTest, StopsFrom50InUnder4SecondsAndHoldingTheBrakeKeepsItInDrive) {
    Bus().KillOrStartEngine();
    while (SpeedKmh() < 50.0f)
        Drive(kStep, kFullThrottle);
    int steps = 0;
    while (SpeedKmh() >= 1.0f && steps < 1000) {
        Drive(kStep, kFullBrake);
        ++steps;
    }
    const float seconds = static_cast<float>(steps) * kStep;
    RecordProperty("seconds50to0", std::to_string(seconds));
    EXPECT_LT(seconds, 4.0f);
    Drive(3.0f, kFullBrake); // still on the pedal at the stop
    EXPECT_EQ(controller->GetDriveDirection(), 1);
    EXPECT_LT(glm::length(body->GetVelocity()), 0.05f); // "stopped" for game code, which asks for under 1
    EXPECT_LT(controller->GetSpeedKmh(), 0.2f);
}

TEST_F(BusTest, FullLockGivesATurningRadiusOf10To14Metres) {
    Bus().KillOrStartEngine();
    Cruise(10.0f, 0.0f, 4.0f);
    Cruise(10.0f, 1.0f, 4.0f); // wheels at full lock, path settled
    float sum = 0.0f;
    const int samples = 300;
    for (int i = 0; i < samples; ++i) {
        Hold(10.0f, 1.0f);
        sum += glm::length(body->GetVelocity()) / std::abs(body->GetAngularVelocity().y);
    }
    const float radius = sum / samples;
    RecordProperty("turningRadiusM", std::to_string(radius));
    EXPECT_GE(radius, 10.0f);
    EXPECT_LE(radius, 14.0f);
    EXPECT_GT(body->GetAngularVelocity().y, 0.0f); // steering right turns right: yaw grows
}

TEST_F(BusTest, StaysUprightThroughAFullLockCircleAt30) {
    Bus().KillOrStartEngine();
    Cruise(30.0f, 0.0f, 8.0f);
    ASSERT_GT(SpeedKmh(), 28.0f);
    float maxRoll = 0.0f;
    float turned = 0.0f;
    float lastYaw = bus->GetTransform().GetEulerAngles().y;
    while (turned < 360.0f && maxRoll < 45.0f) {
        Hold(30.0f, 1.0f);
        maxRoll = std::max(maxRoll, std::abs(RollDegrees()));
        const float yaw = bus->GetTransform().GetEulerAngles().y;
        turned += std::remainder(yaw - lastYaw, 360.0f);
        lastYaw = yaw;
        ASSERT_LT(static_cast<float>(app.GetTime().Now()), 60.0f) << "never came round";
    }
    RecordProperty("maxRollDegrees", std::to_string(maxRoll));
    EXPECT_LT(maxRoll, 10.0f);
    EXPECT_GT(SpeedKmh(), 20.0f); // drove round, did not slide to a halt
    EXPECT_NEAR(bus->GetTransform().GetPosition().y, 0.0f, 0.1f);
}

TEST_F(BusTest, WithTheEngineOffThrottleDoesNothingButTheBrakeStillHolds) {
    Bus();
    ASSERT_FALSE(controller->IsEngineRunning()); // buses start with the engine off
    Drive(5.0f, kFullThrottle);
    EXPECT_LT(controller->GetSpeedKmh(), 0.5f);
    EXPECT_TRUE(controller->CallByName("KillOrStartEngine"));
    ASSERT_TRUE(controller->IsEngineRunning());
    Drive(5.0f, kFullThrottle);
    EXPECT_GT(SpeedKmh(), 20.0f);
    controller->KillOrStartEngine();
    Drive(6.0f, kFullBrake);
    EXPECT_LT(controller->GetSpeedKmh(), 0.5f);
}

// A fresh brake press at a standstill selects reverse; a fresh throttle press selects drive.
TEST_F(BusTest, GearboxShiftsOnlyOnAFreshPressAtAStandstill) {
    Bus().KillOrStartEngine();
    Drive(3.0f, kFullThrottle);
    Drive(0.2f, kFullBrake); // braking while moving is just braking
    EXPECT_EQ(controller->GetDriveDirection(), 1);
    Drive(4.0f, kFullBrake);
    Drive(0.1f, kCoast);
    Drive(3.0f, kFullBrake); // pressed anew, stopped: reverse, and the brake pedal now drives
    EXPECT_EQ(controller->GetDriveDirection(), -1);
    EXPECT_LT(SpeedKmh(), -5.0f);
    EXPECT_LE(SpeedKmh(), 0.0f);
    Drive(6.0f, kFullThrottle); // the throttle brakes in reverse, held through the stop
    EXPECT_EQ(controller->GetDriveDirection(), -1);
    EXPECT_GT(SpeedKmh(), -1.0f);
    Drive(0.1f, kCoast);
    Drive(2.0f, kFullThrottle);
    EXPECT_EQ(controller->GetDriveDirection(), 1);
    EXPECT_GT(SpeedKmh(), 5.0f);
}

TEST_F(BusTest, DisabledItIgnoresInputAndBrakesToAStopThenDrivesAgain) {
    Bus().KillOrStartEngine();
    Drive(8.0f, kFullThrottle);
    ASSERT_GT(SpeedKmh(), 30.0f);
    controller->SetEnabled(false);
    Drive(4.0f, kFullThrottle);
    EXPECT_LT(controller->GetSpeedKmh(), 1.0f);
    controller->SetEnabled(true);
    Drive(3.0f, kFullThrottle);
    EXPECT_GT(SpeedKmh(), 10.0f);
}

TEST_F(BusTest, KinematicHoldsAMovingBusInPlaceAndReleasingLetsItDriveOn) {
    Bus().KillOrStartEngine();
    Drive(8.0f, kFullThrottle);
    body->isKinematic = true; // the cut-scene and the toll plaza hold the bus like this
    Drive(0.04f, kFullThrottle);
    const glm::vec3 held = bus->GetTransform().GetPosition();
    Drive(3.0f, kFullThrottle);
    EXPECT_EQ(bus->GetTransform().GetPosition(), held);
    EXPECT_LT(glm::length(body->GetVelocity()), 1.0f); // stopped, as the bus stops see it
    body->isKinematic = false;
    Drive(4.0f, kFullThrottle);
    EXPECT_GT(SpeedKmh(), 15.0f);
    EXPECT_GT(bus->GetTransform().GetPosition().z, held.z + 10.0f);
    EXPECT_NEAR(bus->GetTransform().GetPosition().y, 0.0f, 0.1f); // back on its springs
}

TEST_F(BusTest, AReactivatedBusGetsItsWheelsBack) {
    Bus().KillOrStartEngine();
    bus->SetActive(false);
    bus->GetTransform().SetPosition({20.0f, 0.0f, -500.0f});
    StepFrames(5, kStep);
    bus->SetActive(true);
    Drive(1.0f, kCoast);
    EXPECT_NEAR(bus->GetTransform().GetPosition().y, 0.0f, 0.1f);
    Drive(4.0f, kFullThrottle);
    EXPECT_GT(SpeedKmh(), 10.0f);
}

TEST_F(BusTest, WheelsReportWhereToDrawThemWithSteeringAndSpin) {
    Bus().KillOrStartEngine();
    const WheelState resting = controller->GetWheelState(0);
    const glm::vec3 local = bus->GetTransform().InverseTransformPoint(resting.pose.position);
    EXPECT_TRUE(resting.grounded);
    EXPECT_NEAR(local.x, -1.05f, 1e-3f); // front left
    EXPECT_NEAR(local.z, 3.0f, 1e-3f);
    EXPECT_NEAR(local.y, controller->tuning.wheelRadius, 0.02f); // standing on the ground
    Drive(2.0f, {1.0f, 0.0f, 1.0f, false});
    const WheelState rolling = controller->GetWheelState(0);
    EXPECT_GT(rolling.spin, resting.spin + 1.0f); // rolled forward
    // Steered right: the wheel's heading leans toward the bus's right.
    const glm::vec3 heading =
        glm::inverse(bus->GetTransform().GetRotation()) * rolling.pose.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 flat = glm::normalize(glm::vec3(heading.x, 0.0f, heading.z));
    EXPECT_NEAR(glm::degrees(std::asin(flat.x)), controller->GetSteerAngleDegrees(), 6.0f);
    EXPECT_GT(flat.x, 0.2f);
}

TEST_F(BusTest, DrawnWheelsSteerAtTheFrontAndRollWithTheBus) {
    VehicleController& vehicle = Bus();
    VehicleWheelModels& models = bus->AddComponent<VehicleWheelModels>();
    const char* names[] = {"FL", "FR", "RL", "RR", "TL"};
    std::vector<Transform*> drawn;
    for (std::size_t i = 0; i < 5; ++i) {
        drawn.push_back(&scene().CreateObject(names[i], &bus->GetTransform()).GetTransform());
        models.wheels.push_back({drawn.back(), i < 4 ? i : 2});
    }
    vehicle.KillOrStartEngine();
    Drive(1.5f, {1.0f, 0.0f, 1.0f, false}); // rolling forward, steering right
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        const glm::quat turn = drawn[i]->GetLocalRotation();
        // The axle shows the steering alone; the top of the tyre, seen along the axle, the roll.
        const glm::vec3 axle = turn * glm::vec3(1, 0, 0);
        const glm::vec3 ahead = glm::cross(axle, glm::vec3(0, 1, 0));
        const glm::vec3 top = turn * glm::vec3(0, 1, 0);
        const float steer = glm::degrees(std::atan2(-axle.z, axle.x));
        EXPECT_NEAR(steer, i < 2 ? vehicle.GetSteerAngleDegrees() : 0.0f, 0.5f);
        const float spin = vehicle.GetWheelState(models.wheels[i].physicsWheel).spin;
        EXPECT_NEAR(std::atan2(glm::dot(top, ahead), top.y), std::remainder(spin, 2.0f * glm::pi<float>()),
                    1e-3f);
    }
    EXPECT_GT(vehicle.GetSteerAngleDegrees(), 5.0f);
}

TEST_F(BusTest, BadTuningIsLoggedOnceByFieldAndTheBusIsNotDriven) {
    Bus().KillOrStartEngine();
    controller->tuning.wheelRadius = -0.5f;
    Drive(3.0f, kFullThrottle);
    EXPECT_EQ(
        app.GetLog().CountStartingWith("VehicleController on Bus: tuning wheelRadius: must be positive"), 1);
    EXPECT_LT(controller->GetSpeedKmh(), 5.0f);
    controller->tuning.wheelRadius = 0.5f; // fixed: driven again, nothing lost
    Drive(4.0f, kFullThrottle);
    EXPECT_GT(SpeedKmh(), 10.0f);
}

class StopCounter : public ComponentOf<StopCounter> {
    CITYBUS_COMPONENT(StopCounter)
public:
    int enters = 0;
    int stays = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
};

// A stop's volume sits on the road: the wheels must see through it, and a bus held kinematic
// in it keeps being told it is there (the stop acts on those reports).
TEST_F(BusTest, DrivesThroughAStopVolumeOnItsWheelsAndHeldInsideKeepsHearingIt) {
    GameObject& stop = Spawn("CityBusStartStop");
    stop.GetTransform().SetPosition({0.0f, 0.3f, -500.0f});
    BoxCollider& volume = stop.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {8.0f, 0.6f, 20.0f}; // a pad on the road, under the wheels' suspension
    Bus({0.0f, 0.0f, -530.0f}).KillOrStartEngine();
    StopCounter& counter = bus->AddComponent<StopCounter>();
    float bump = 0.0f;
    for (int i = 0; i < 1000 && bus->GetTransform().GetPosition().z < -500.0f; ++i) {
        Drive(kStep, kFullThrottle);
        bump = std::max(bump, std::abs(bus->GetTransform().GetPosition().y));
    }
    EXPECT_EQ(counter.enters, 1);
    EXPECT_LT(bump, 0.05f); // the wheels rolled on the road, not on the volume
    body->isKinematic = true;
    const int before = counter.stays;
    Drive(4.0f, kCoast);
    EXPECT_EQ(counter.stays - before, 200);
    EXPECT_EQ(counter.enters, 1);
}

// The same inputs in two fresh processes' worth of state give the same bus, bit for bit.
TEST(BusDeterminism, SameInputsGiveBitIdenticalRuns) {
    auto run = [] {
        Application app(ApplicationOptions{7, false, true});
        app.GetSceneManager().Register("Drive", [](Scene& scene) {
            GroundSettings ground;
            ground.extent = glm::vec2(600.0f);
            ground.tileSize = 100.0f;
            CreateGround(scene, ground);
            MakeBus(scene, {0.0f, 0.0f, -200.0f}).GetComponent<VehicleController>()->KillOrStartEngine();
        });
        EXPECT_TRUE(app.LoadScene("Drive"));
        auto* controller = app.GetScene().FindObjectOfType<VehicleController>();
        std::vector<Pose> poses;
        for (int frame = 0; frame < 1200; ++frame) {
            const float t = static_cast<float>(frame) / 60.0f;
            controller->input = {t < 12.0f ? 1.0f : 0.0f, t >= 15.0f ? 1.0f : 0.0f, std::sin(t * 0.7f),
                                 false};
            app.Step(1.0f / 60.0f);
            poses.push_back(
                {controller->GetTransform().GetPosition(), controller->GetTransform().GetRotation()});
        }
        return poses;
    };
    const std::vector<Pose> first = run();
    const std::vector<Pose> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_GT(glm::length(first.back().position - first.front().position), 50.0f); // it did go somewhere
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Pose)), 0);
}

} // namespace
} // namespace citybus::test
