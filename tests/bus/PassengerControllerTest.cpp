#include "bus/PassengerController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/WalkerGraph.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Ground.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestApp.h"

#include <memory>
#include <string>
#include <vector>

namespace citybus::test {
namespace {

/// One passenger on the ground and five "wayPoint" volumes in a row up +X, 2 m apart (index 4
/// nearest), with three drop targets past them.
class PassengerControllerTest : public TestApp {
protected:
    void SetUp() override {
        BuildEmpty();
        CreateGround(scene(), {});
        for (int i = 4; i >= 0; --i) {
            GameObject& point = Spawn("WayPoint" + std::to_string(i));
            point.SetTag("wayPoint");
            point.GetTransform().SetPosition({1.0f + 2.0f * static_cast<float>(4 - i), 0, 0});
            BoxCollider& volume = point.AddComponent<BoxCollider>();
            volume.isTrigger = true;
            volume.size = {1.0f, 1.8f, 1.0f};
            volume.center = {0, 0.9f, 0};
            points.insert(points.begin(), &point.GetTransform());
        }
        for (int i = 0; i < 3; ++i) {
            drops.push_back(&Spawn("Drop" + std::to_string(i)).GetTransform());
            drops.back()->SetPosition({14.0f, 0, -2.0f + 2.0f * static_cast<float>(i)});
        }
        GameObject& person = Spawn("Pessenger");
        person.GetTransform().SetPosition({-1.0f, 0, 0});
        body = &person.AddComponent<Rigidbody>();
        body->freezePosition = glm::bvec3(false, true, false);
        body->freezeRotation = glm::bvec3(true);
        box = &person.AddComponent<BoxCollider>();
        box->size = {0.5f, 1.8f, 0.4f};
        box->center = {0, 0.9f, 0};
        anim = &person.AddComponent<Animator>();
        anim->SetGraph(std::make_unique<WalkerGraph>());
        walker = &person.AddComponent<PassengerController>();
        walker->anim = anim;
        Step(8); // a second since the walker was made: its waypoint timer has run down
    }
    void Step(int frames = 1) { StepFrames(frames, kStep); }
    /// Puts the passenger down inside a volume; the next physics step hears the contact.
    void PutInto(const Transform& point) { walker->GetTransform().SetPosition(point.GetPosition()); }
    /// As the start stop leaves a passenger on its seat: walked in, index 7, collider off.
    void Seated() {
        walker->MovementTowardbus(points);
        walker->currentWaypoint = PassengerController::kSeated;
        body->isKinematic = true;
        body->useGravity = false;
        box->isTrigger = true;
        Step();
        ASSERT_FALSE(walker->inSideBus);
        ASSERT_FALSE(box->IsEnabled());
    }
    float AniSpeed() const { return anim->GetFloat("aniSpeed"); }

    static constexpr float kStep = 0.125f;
    std::vector<Ref<Transform>> points; ///< index 0 first
    std::vector<Ref<Transform>> drops;
    Rigidbody* body = nullptr;
    BoxCollider* box = nullptr;
    Animator* anim = nullptr;
    PassengerController* walker = nullptr;
};

TEST_F(PassengerControllerTest, ABoardingWaypointCountsOnlyHalfASecondAfterTheLast) {
    struct Case {
        float frameTime;
        int framesApart;
        bool counted;
    };
    const Case cases[] = {
        {0.1f, 3, false},  // 0.3 s: `deley` is about 0.7
        {0.125f, 4, true}, // 0.5 s: exactly 0.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesApart);
        walker->currentWaypoint = 0;
        walker->MovementTowardbus(points);
        PutInto(*points[0]);
        StepFrames(1, c.frameTime);
        ASSERT_EQ(walker->currentWaypoint, 1);
        StepFrames(c.framesApart - 1, c.frameTime);
        PutInto(*points[2]);
        StepFrames(1, c.frameTime);
        EXPECT_EQ(walker->currentWaypoint, c.counted ? 2 : 1);
        // Out of every volume for the next case, the timer run down.
        walker->GetTransform().SetPosition({-3.0f, 0, 0});
        StepFrames(8, kStep);
    }
}

TEST_F(PassengerControllerTest, WithBothWalksActiveACountedContactKeepsTheIndex) {
    walker->MovementTowardbus(points);
    walker->MovementOutwardFromBus(drops);
    walker->currentWaypoint = 2;
    PutInto(*points[3]);
    Step();
    EXPECT_EQ(walker->currentWaypoint, 2);
    EXPECT_GT(walker->deley, 0.5f); // counted on the way in, then taken back on the way out
}

TEST_F(PassengerControllerTest, AlightingWalksTheWaypointsBackwardThenHeadsForADropTargetOnce) {
    Seated();
    walker->currentWaypoint = 4; // as the end stop sets it
    walker->MovementOutwardFromBus(drops);
    EXPECT_TRUE(box->IsEnabled());
    std::vector<int> seen{walker->currentWaypoint};
    for (int i = 0; i < 160 && walker->outsideBus; ++i) {
        Step();
        if (walker->currentWaypoint != seen.back()) seen.push_back(walker->currentWaypoint);
    }
    // -1 lasts only from the contact to the same frame's drop-target step.
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1, 0, PassengerController::kDone}));
    EXPECT_FALSE(walker->outsideBus);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_FLOAT_EQ(AniSpeed(), 0.3f);
    EXPECT_EQ(walker->dropPoints.size(), 3u);

    const float past = walker->GetTransform().GetPosition().x;
    Step(23); // just under 3 s: still walking on toward the target, nothing more decided
    EXPECT_FLOAT_EQ(AniSpeed(), 0.3f);
    EXPECT_EQ(walker->currentWaypoint, PassengerController::kDone);
    EXPECT_GT(walker->GetTransform().GetPosition().x, past + 1.0f);
    Step();
    EXPECT_EQ(AniSpeed(), 0.0f);
}

} // namespace
} // namespace citybus::test
