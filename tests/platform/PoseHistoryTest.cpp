#include "platform/PoseHistory.h"
#include "tests/support/TestApp.h"

#include <glm/gtc/matrix_transform.hpp>

namespace citybus::test {
namespace {

/// Moves its object along +X in the fixed steps, as the physics moves a body.
class StepMover : public ComponentOf<StepMover> {
    CITYBUS_COMPONENT(StepMover)
public:
    float speed = 10.0f; ///< m/s
    void FixedUpdate() override {
        GetTransform().SetPosition(GetTransform().GetPosition() +
                                   glm::vec3(speed * GetApp().GetTime().GetFixedDeltaTime(), 0, 0));
    }
};

class PoseHistoryTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        mover = &Spawn("mover");
        mover->GetTransform().SetLocalScale({2, 1, 1});
        mover->AddComponent<StepMover>();
    }
    PoseHistory& Poses() { return scene().GetSystem<PoseHistory>(); }
    float DrawnX() { return Poses().DrawnMatrix(mover->GetTransform())[3].x; }

    GameObject* mover = nullptr;
};

TEST_F(PoseHistoryTest, DrawsTheLastStepExactlyAtAStepAndBlendsBetweenSteps) {
    DrawnX(); // the renderer starts asking
    StepFrames(3, 0.02f);
    const Transform& t = mover->GetTransform();
    ASSERT_FLOAT_EQ(app.GetTime().GetFixedStepFraction(), 0.0f);
    EXPECT_EQ(Poses().DrawnMatrix(t), t.LocalToWorld()) << "fraction 0 is the last step's pose, bit for bit";
    EXPECT_EQ(Poses().DrawnPose(t).position, t.GetPosition());

    // Half a step later: halfway from the step before to the last one (0.4 to 0.6 m).
    StepFrames(1, 0.01f);
    EXPECT_NEAR(app.GetTime().GetFixedStepFraction(), 0.5f, 1e-4f);
    EXPECT_NEAR(DrawnX(), 0.5f, 1e-4f);
    EXPECT_NEAR(t.GetPosition().x, 0.6f, 1e-5f) << "the simulation keeps its exact pose";
    EXPECT_NEAR(Poses().DrawnMatrix(t)[0].x, 2.0f, 1e-5f) << "scale kept while blending";
    // Frames at 60 Hz over 50 Hz steps: the drawn pose moves every frame, never repeating one.
    float last = DrawnX();
    for (int frame = 0; frame < 12; ++frame) {
        StepFrames(1);
        const float now = DrawnX();
        EXPECT_NEAR(now - last, 10.0f / 60.0f, 1e-3f) << "frame " << frame;
        last = now;
    }
}

TEST_F(PoseHistoryTest, WhatMovesOutsideTheStepsIsDrawnWhereItStandsWithoutASweep) {
    DrawnX();
    StepFrames(2, 0.02f);
    StepFrames(1, 0.01f);
    mover->GetComponent<StepMover>()->SetEnabled(false);
    // A reset in Update: drawn at once where it is put ...
    mover->GetTransform().SetPosition({100, 0, 0});
    EXPECT_FLOAT_EQ(DrawnX(), 100.0f);
    // ... and not swept there from the old place over the next step.
    StepFrames(1, 0.01f);
    EXPECT_FLOAT_EQ(DrawnX(), 100.0f);
    StepFrames(1, 0.015f);
    EXPECT_FLOAT_EQ(DrawnX(), 100.0f);
}

TEST_F(PoseHistoryTest, ForgetsDestroyedObjects) {
    DrawnX();
    StepFrames(1, 0.02f);
    EXPECT_EQ(Poses().TrackedCount(), 1u);
    scene().Destroy(*mover);
    StepFrames(2, 0.02f);
    EXPECT_EQ(Poses().TrackedCount(), 0u);
}

} // namespace
} // namespace citybus::test
