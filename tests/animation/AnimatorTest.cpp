/*
 * Checks what the Animator itself promises whichever graph it runs: how it treats unknown names,
 * what being disabled stops, and what a clone takes over. The walker and door graphs serve as
 * examples, with the walker's position and the door's direction showing whether a graph really
 * ran. Time passes in frames of a sixteenth of a second, as many as Play works out.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/DoorGraph.h"
#include "platform/animation/WalkerGraph.h"
#include "tests/support/TestApp.h"

#include <glm/geometric.hpp>

namespace citybus::test {
namespace {

// 1/16 s is exact in binary, so n frames are exactly n/16 s of animation.
constexpr float kTick = 1.0f / 16.0f;

class AnimatorTest : public TestApp {
protected:
    Animator& MakeWalker() {
        Animator& animator = Spawn("walker").AddComponent<Animator>();
        animator.SetGraph(std::make_unique<WalkerGraph>());
        return animator;
    }
    void Play(float seconds) { StepFrames(static_cast<int>(seconds / kTick + 0.5f), kTick); }
};

TEST_F(AnimatorTest, UnknownParametersAndStatesWarnOnceAndDoNothing) {
    BuildEmpty();
    Animator& walker = MakeWalker();
    // A parameter is looked up by name and type together, so a float set as a bool counts as
    // unknown. The repeated call shows that the warning comes once.
    walker.SetBool("aniSpeed", true); // a float, not a bool
    walker.SetBool("aniSpeed", true);
    walker.SetTrigger("IsDoor");
    walker.Play("Run");
    EXPECT_EQ(
        app.GetLog().CountStartingWith("Animator on walker (Walker graph): no bool parameter \"aniSpeed\""),
        1);
    EXPECT_TRUE(Logged("Animator on walker (Walker graph): no trigger parameter \"IsDoor\""));
    EXPECT_TRUE(Logged("Animator on walker (Walker graph): no state \"Run\""));
    EXPECT_EQ(walker.GetFloat("aniSpeed"), 0.0f);
    EXPECT_EQ(walker.GetCurrentStateName(), "Idle");
    EXPECT_TRUE(walker.HasParameter("aniSpeed", AnimatorParameterType::Float));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsItsPoseAndKeepsItsParameters) {
    BuildEmpty();
    Animator& walker = MakeWalker();
    walker.SetFloat("aniSpeed", 0.6f);
    // The speed is set before disabling and is not set again, so the walk further down proves that
    // it was kept.
    walker.SetEnabled(false);
    Play(2.0f);
    EXPECT_EQ(walker.GetTransform().GetPosition(), glm::vec3(0.0f));
    EXPECT_EQ(walker.GetCurrentStateName(), "Idle");

    walker.SetEnabled(true);
    Play(1.0f);
    // One second at 1.4 m/s. Had the two disabled seconds been caught up, the walker would be at
    // 4.2 m.
    EXPECT_NEAR(walker.GetTransform().GetPosition().z, 1.4f, 1e-4f);
    EXPECT_EQ(walker.GetCurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, CloneGetsItsOwnGraphBoundToItsOwnChildren) {
    BuildEmpty();
    GameObject& bus = Spawn("bus");
    Spawn("Door", &bus.GetTransform());
    Animator& original = bus.AddComponent<Animator>();
    original.SetGraph(std::make_unique<DoorGraph>());
    original.SetBool("IsDoor", true);
    // The door is copied in mid swing, so the clone has to go back to rest by itself and not
    // inherit the half open state.
    Play(0.5f);

    GameObject& copy = scene().Instantiate(bus);
    Animator& cloned = *copy.GetComponent<Animator>();
    EXPECT_EQ(cloned.GetCurrentStateName(), "Closed") << "a clone starts at rest";
    EXPECT_FALSE(cloned.GetBool("IsDoor"));
    // The two get opposite orders; a graph or a door shared between them could not end in both
    // states.
    cloned.SetBool("IsDoor", true);
    original.SetBool("IsDoor", false);
    Play(1.0f);
    EXPECT_EQ(original.GetCurrentStateName(), "Closed");
    EXPECT_EQ(cloned.GetCurrentStateName(), "Open");
    const glm::vec3 cloneDoorForward = copy.GetTransform().GetChild(0).Forward();
    // An open door has turned its forward axis from +Z to +X. A dot product of 1 means that the
    // directions agree.
    EXPECT_NEAR(glm::dot(cloneDoorForward, glm::vec3(1, 0, 0)), 1.0f, 1e-4f) << "the clone's own door swung";
    EXPECT_NEAR(glm::dot(bus.GetTransform().GetChild(0).Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
}

} // namespace
} // namespace citybus::test
