#include "platform/vehicle/SteeringWheel.h"
#include "platform/widgets/RectTransform.h"
#include "tests/support/TestApp.h"

#include <numbers>
#include <vector>

namespace citybus::test {
namespace {

constexpr glm::vec2 kCentre{190.0f, 120.0f};
constexpr float kRim = 76.0f;

/// A canvas point `clock` degrees clockwise from the top of the wheel, `radius` px out.
glm::vec2 OnWheel(float clock, float radius = 80.0f) {
    const float a = clock * std::numbers::pi_v<float> / 180.0f;
    return kCentre + radius * glm::vec2(std::sin(a), std::cos(a));
}

/// A 200 px wheel in the lower left with its knob at the top of the rim.
class SteeringWheelTest : public TestApp {
protected:
    void SetUp() override {
        Build([this](Scene& s) {
            GameObject& object = Object(s, "Wheel");
            object.GetTransform().SetPosition({kCentre, 0.0f});
            object.AddComponent<RectTransform>().size = {200.0f, 200.0f};
            wheel = &object.AddComponent<SteeringWheel>();
            GameObject& knob = Object(s, "Knob", &object);
            knob.GetTransform().SetPosition({kCentre.x, kCentre.y + kRim, 0.0f});
            wheel->knob = &knob.GetTransform();
        });
    }
    /// Finger `slot` down (or moved) at a point, and the wheel reads the pointers.
    float Touch(glm::vec2 at, std::size_t slot = 1) {
        app.GetInput().SetPointer(slot, Pointer{true, true, at.x, at.y});
        return wheel->Follow(app.GetInput());
    }
    float Lift(std::size_t slot = 1) {
        app.GetInput().SetPointer(slot, Pointer{});
        return wheel->Follow(app.GetInput());
    }
    glm::vec2 Knob() const { return glm::vec2(wheel->knob->GetPosition()); }

    SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, SteerFollowsTheTurnSinceTheGrabUpToAQuarterTurn) {
    const glm::vec2 nearMiddle = kCentre + glm::vec2(2.0f, -3.0f);
    struct Case {
        const char* name;
        std::vector<glm::vec2> path; ///< where the finger lands, then where it passes
        float steer;
    };
    const Case cases[] = {
        {"45° clockwise is half right", {OnWheel(0), OnWheel(45)}, 0.5f},
        {"30° anticlockwise is a third left", {OnWheel(0), OnWheel(-30)}, -1.0f / 3.0f},
        {"only the turn counts, not where it was grabbed", {OnWheel(120, 30), OnWheel(165, 95)}, 0.5f},
        {"past a quarter turn it stays at full lock", {OnWheel(0), OnWheel(60), OnWheel(120)}, 1.0f},
        {"on round past half a circle it does not flip",
         {OnWheel(0), OnWheel(90), OnWheel(170), OnWheel(200)},
         1.0f},
        {"back from past the lock it counts from the grab", {OnWheel(0), OnWheel(135), OnWheel(45)}, 0.5f},
        {"by the middle, where the angle jumps about, it holds", {OnWheel(0), OnWheel(45), nearMiddle}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float steer = 0.0f;
        for (const glm::vec2& at : c.path)
            steer = Touch(at);
        EXPECT_NEAR(steer, c.steer, 1e-4f);
        EXPECT_TRUE(wheel->IsHeld());
        Lift();
    }
}

TEST_F(SteeringWheelTest, LetGoItSpringsBackAndTheKnobShowsTheTurn) {
    Touch(OnWheel(0));
    Touch(OnWheel(45));
    // Half lock is 45° of the knob round the rim.
    EXPECT_NEAR(glm::distance(Knob(), OnWheel(45, kRim)), 0.0f, 1e-3f);
    // The finger may wander off the wheel while it holds; the knob stops at full lock.
    EXPECT_NEAR(Touch(OnWheel(-60, 200)), -2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(Touch(OnWheel(-135, 200)), -1.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Knob(), OnWheel(-90, kRim)), 0.0f, 1e-3f);

    EXPECT_EQ(Lift(), 0.0f);
    EXPECT_FALSE(wheel->IsHeld());
    EXPECT_NEAR(glm::distance(Knob(), OnWheel(0, kRim)), 0.0f, 1e-3f);
    // Hidden mid-turn, it lets go too.
    Touch(OnWheel(0));
    Touch(OnWheel(45));
    wheel->GetGameObject().SetActive(false);
    EXPECT_EQ(wheel->GetSteer(), 0.0f);
    EXPECT_NEAR(glm::distance(Knob(), OnWheel(0, kRim)), 0.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, OnlyAPointerThatWentDownOnTheWheelHoldsIt) {
    // Down beside the wheel, then slid onto it and round: not a grab.
    Touch({400.0f, 120.0f});
    Touch(OnWheel(0));
    EXPECT_EQ(Touch(OnWheel(45)), 0.0f);
    EXPECT_FALSE(wheel->IsHeld());
    Lift();
    // The rectangle's corner is off the round wheel.
    Touch(kCentre + glm::vec2(95.0f, 95.0f));
    EXPECT_FALSE(wheel->IsHeld());
    Lift();

    // The first finger keeps the wheel; a second one on it turns nothing.
    Touch(OnWheel(0), 1);
    Touch(OnWheel(90), 2);
    Touch(OnWheel(180), 2);
    EXPECT_EQ(wheel->GetSteer(), 0.0f);
    EXPECT_NEAR(Touch(OnWheel(-45), 1), -0.5f, 1e-4f);
    Lift(2);
    Lift(1);

    // A finger already down when the wheel appears went down elsewhere.
    wheel->GetGameObject().SetActive(false);
    app.GetInput().SetPointer(1, Pointer{true, true, kCentre.x, kCentre.y + 80.0f});
    wheel->GetGameObject().SetActive(true);
    EXPECT_EQ(Touch(OnWheel(45)), 0.0f);
    EXPECT_FALSE(wheel->IsHeld());
}

} // namespace
} // namespace citybus::test
