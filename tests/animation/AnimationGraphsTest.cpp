/*
 * Runs the walker, door, fade, driver and barrier graphs on small objects in an otherwise empty
 * scene. A test sets a parameter or trigger on the Animator, lets frames of fixed length pass with
 * Play, and then checks the state name together with what the graph did to the transform or image.
 * Graphs that move a part find it by name among the object's children; Make creates that part as
 * the first child, which is where Part and Turned look for it.
 */
#include "platform/animation/Animator.h"
#include "platform/animation/BarrierGraph.h"
#include "platform/animation/DoorGraph.h"
#include "platform/animation/DriverGraph.h"
#include "platform/animation/FadeGraph.h"
#include "platform/animation/WalkerGraph.h"
#include "platform/widgets/Image.h"
#include "tests/support/TestApp.h"

#include <glm/geometric.hpp>

namespace citybus::test {
namespace {

// 1/16 s is exact in binary, so n frames are exactly n/16 s of animation.
constexpr float kTick = 1.0f / 16.0f;

class AnimationGraphsTest : public TestApp {
protected:
    void SetUp() override { BuildEmpty(); }

    /// An object named `name` with a child `part`, animated by `graph`.
    Animator& Make(const std::string& name, std::unique_ptr<AnimationGraph> graph,
                   const std::string& part = {}) {
        GameObject& object = Spawn(name);
        // Without a part the object has no child, so Part and Turned must not be used on it.
        if (!part.empty()) Spawn(part, &object.GetTransform());
        Animator& animator = object.AddComponent<Animator>();
        // The animator takes ownership of the graph. Anything to be set on it comes before this
        // call; afterwards it is reached through GetGraph.
        animator.SetGraph(std::move(graph));
        return animator;
    }
    // Adding a half rounds to the nearest whole frame instead of cutting off: 0.75 s is 12 frames
    // and 1.125 s is 18.
    void Play(float seconds) { StepFrames(static_cast<int>(seconds / kTick + 0.5f), kTick); }
    static Transform& Part(Animator& animator) { return animator.GetTransform().GetChild(0); }
    /// Degrees the part has turned from its rest pose.
    static float Turned(Animator& animator) {
        // The angle has no sign, so Turned tells how far the part has swung but not which way.
        const glm::quat rotation = Part(animator).GetLocalRotation();
        return glm::degrees(glm::angle(rotation));
    }
};

TEST_F(AnimationGraphsTest, WalkerRootMotionFollowsAniSpeed) {
    struct Row {
        float aniSpeed;
        const char* state;
        float metres; // forward after 2 s
    };
    // aniSpeed picks both the state and the pace: doubling 0.3 to 0.6 doubles 0.7 m/s to 1.4. At
    // 1.0 it is not a faster walk but the seated state.
    const Row rows[] = {
        {0.0f, "Idle", 0.0f},
        {0.3f, "Walk", 1.4f}, // 0.7 m/s
        {0.6f, "Walk", 2.8f}, // 1.4 m/s
        {1.0f, "Sit", 0.0f},  // seated: no motion
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aniSpeed);
        Animator& walker = Make("walker", std::make_unique<WalkerGraph>());
        walker.GetTransform().SetPosition({5, 0, 5});
        walker.GetTransform().SetEulerAngles({0, 90, 0}); // facing +X: the walk follows the body
        walker.SetFloat("aniSpeed", row.aniSpeed);
        Play(2.0f);
        EXPECT_EQ(walker.GetCurrentStateName(), row.state);
        // The distance to the expected point covers all three axes, so drifting sideways or off
        // the ground fails as well as walking too far.
        EXPECT_NEAR(glm::distance(walker.GetTransform().GetPosition(), glm::vec3(5 + row.metres, 0, 5)), 0.0f,
                    1e-4f);
        scene().Destroy(walker.GetGameObject());
    }
}

TEST_F(AnimationGraphsTest, DoorOpensOverASecondAndTurnsBackMidWay) {
    Animator& door = Make("bus", std::make_unique<DoorGraph>(), "Door");
    door.SetBool("IsDoor", true);
    Play(0.5f);
    EXPECT_EQ(door.GetCurrentStateName(), "Opening");
    Play(0.5f);
    EXPECT_EQ(door.GetCurrentStateName(), "Open");
    EXPECT_NEAR(Turned(door), 90.0f, 1e-2f);

    door.SetBool("IsDoor", false);
    // Three quarters of a second of closing leaves the door a quarter open.
    Play(0.75f);
    EXPECT_EQ(door.GetCurrentStateName(), "Closing");
    door.SetBool("IsDoor", true); // opens again from three quarters shut
    // The remaining three quarters take 0.75 s. A swing restarted from fully shut would need a
    // whole second and would still be Opening here.
    Play(0.75f);
    EXPECT_EQ(door.GetCurrentStateName(), "Open");
    door.SetBool("IsDoor", false);
    Play(1.0f);
    EXPECT_EQ(door.GetCurrentStateName(), "Closed");
    EXPECT_NEAR(Turned(door), 0.0f, 1e-2f);
}

TEST_F(AnimationGraphsTest, FadeLevelTintsTheImagesBelow) {
    Animator& fade = Make("FadeCam", std::make_unique<FadeGraph>(), "FadeImg");
    Image& image = Part(fade).GetGameObject().AddComponent<Image>();
    Part(fade).GetGameObject().SetActive(false); // tinted while hidden too
    fade.SetBool("isTrue", true);
    Play(0.5f);
    EXPECT_EQ(fade.GetCurrentStateName(), "FadeOut");
    // The image's alpha follows the fade level: half way after half of the one second fade. At the
    // two ends below it must be exactly 1 and exactly 0.
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4f);
    Play(0.5f);
    EXPECT_EQ(fade.GetCurrentStateName(), "Black");
    EXPECT_EQ(fade.GetGraph<FadeGraph>()->Level(), 1.0f);
    EXPECT_EQ(image.color.a, 1.0f);
    fade.SetBool("isTrue", false);
    Play(1.0f);
    EXPECT_EQ(fade.GetCurrentStateName(), "Clear");
    EXPECT_EQ(image.color.a, 0.0f);
}

TEST_F(AnimationGraphsTest, DriverWalksOnWalkingAndGesturesAtTheDoor) {
    auto graph = std::make_unique<DriverGraph>();
    // The driver's arm is found through a path held in the graph, so it has to name the child that
    // Make spawns.
    graph->armPath = "Arm";
    Animator& driver = Make("Driver", std::move(graph), "Arm");
    Play(1.0f);
    EXPECT_EQ(driver.GetTransform().GetPosition(), glm::vec3(0.0f)) << "stands until told to walk";

    driver.SetTrigger("Walking");
    // One trigger is enough to keep walking: 2 s at 1.4 m/s is 2.8 m along +Z.
    Play(2.0f);
    EXPECT_EQ(driver.GetCurrentStateName(), "Walk");
    EXPECT_NEAR(driver.GetTransform().GetPosition().z, 2.8f, 1e-4f);

    driver.SetTrigger("DoorOpen"); // the gesture starts on the frame the trigger is seen
    Play(0.5f);
    EXPECT_EQ(driver.GetCurrentStateName(), "DoorOpen");
    // The wide tolerance allows for the gesture being a frame away from its exact middle.
    EXPECT_NEAR(Turned(driver), 70.0f, 2.0f) << "the arm is up mid-gesture";
    // The gesture lasts one second, and the extra frame makes up for the one on which the trigger
    // was seen. It ends in Idle, not back in Walk.
    Play(0.5f + kTick);
    EXPECT_EQ(driver.GetCurrentStateName(), "Idle");
    EXPECT_NEAR(Turned(driver), 0.0f, 1e-2f);
    EXPECT_NEAR(driver.GetTransform().GetPosition().z, 2.8f, 1e-4f) << "no walking at the door";
}

TEST_F(AnimationGraphsTest, BarrierUpDownAndThePassSequence) {
    Animator& barrier = Make("TollPlaza", std::make_unique<BarrierGraph>(), "Arm");
    // If this trigger stayed pending, it would bring the arm down after Up, and the check for
    // Raised five seconds later would fail.
    barrier.SetTrigger("Down"); // already down: dropped, so it cannot lower the arm later
    Play(1.0f);
    barrier.SetTrigger("Up");
    Play(1.0f);
    EXPECT_EQ(barrier.GetCurrentStateName(), "Raised");
    EXPECT_NEAR(Turned(barrier), 85.0f, 1e-2f);
    Play(5.0f);
    EXPECT_EQ(barrier.GetCurrentStateName(), "Raised") << "stays up until Down";
    barrier.SetTrigger("Down");
    Play(1.0f);
    EXPECT_EQ(barrier.GetCurrentStateName(), "Closed");
    EXPECT_NEAR(Turned(barrier), 0.0f, 1e-2f);

    // Passing traffic: up in 1 s, held 3 s, down in 1 s.
    barrier.Play("TollPlazaVarrier");
    // Play enters the state directly by its name, with no trigger. The spelling must match the
    // graph's.
    Play(1.0f);
    EXPECT_NEAR(barrier.GetGraph<BarrierGraph>()->Lift(), 1.0f, 1e-4f);
    Play(3.0f);
    EXPECT_EQ(barrier.GetCurrentStateName(), "TollPlazaVarrier");
    EXPECT_NEAR(barrier.GetGraph<BarrierGraph>()->Lift(), 1.0f, 1e-4f);
    // The sequence lasts 1 + 3 + 1 = 5 s. Four have passed, and 1.125 s more ends two frames after
    // it, when the barrier is back in Closed.
    Play(1.125f);
    EXPECT_EQ(barrier.GetCurrentStateName(), "Closed");
    EXPECT_NEAR(Turned(barrier), 0.0f, 1e-2f);
}

TEST_F(AnimationGraphsTest, MissingPartIsReportedOnce) {
    Animator& door = Make("bus", std::make_unique<DoorGraph>());
    door.SetBool("IsDoor", true);
    Play(1.0f);
    // The part is missing for all sixteen frames, yet a single line is logged.
    EXPECT_EQ(app.GetLog().CountStartingWith("Animator on bus: Door graph has no child \"Door\""), 1);
    EXPECT_EQ(door.GetCurrentStateName(), "Open") << "the state still runs";
}

} // namespace
} // namespace citybus::test
