/*
 * Drives a SplineMover along short paths in an otherwise empty scene and checks its position,
 * heading and pause state after a known stretch of simulated time. Tests call BuildEmpty first,
 * because Spawn needs a scene, then MakeMover, then set the path options before the first step.
 * Drive turns seconds into whole fixed steps, so expected distances are simply speed times
 * seconds. Tests that run through a table of cases destroy the mover after each row.
 */
#include "platform/spline/SplineMover.h"

#include "tests/support/TestApp.h"

#include <glm/geometric.hpp>
#include <vector>

namespace citybus::test {
namespace {

// Frames of exactly one fixed step, so n frames move the mover n × 0.02 s.
constexpr float kStep = 0.02f;

class SplineMoverTest : public TestApp {
protected:
    // The path and speed are set right after AddComponent and before any frame runs, so Start
    // already finds them.
    SplineMover& MakeMover(std::vector<glm::vec3> points, float speed = 10.0f) {
        SplineMover& mover = Spawn("car").AddComponent<SplineMover>();
        mover.points = std::move(points);
        mover.speed = speed;
        return mover;
    }
    // Adding 0.5 rounds to the nearest step. Without it, a quotient landing just under 95 for 1.9
    // s would be cut to 94 and the mover would fall 0.2 m short at 10 m/s.
    void Drive(float seconds) { StepFrames(static_cast<int>(seconds / kStep + 0.5f), kStep); }
    glm::vec3 Where(const SplineMover& mover) const { return mover.GetTransform().GetPosition(); }

    const std::vector<glm::vec3> kStraight{{0, 0, 0}, {100, 0, 0}};
};

TEST_F(SplineMoverTest, DrivesAtSpeedAndFacesAlongThePath) {
    BuildEmpty();
    SplineMover& mover = MakeMover(kStraight);
    Drive(1.0f);
    EXPECT_NEAR(Where(mover).x, 10.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(mover.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(SplineMoverTest, PauseWithZeroHoldsUntilResumed) {
    BuildEmpty();
    SplineMover& mover = MakeMover(kStraight);
    Drive(1.0f);
    mover.Pause(0.0f);
    const glm::vec3 held = Where(mover);
    // At 10 m/s this would cover 300 m, so even a slight creep would break the exact comparison
    // below.
    Drive(30.0f);
    EXPECT_TRUE(mover.IsPaused());
    EXPECT_EQ(Where(mover), held);

    mover.Resume();
    Drive(1.0f);
    EXPECT_FALSE(mover.IsPaused());
    EXPECT_NEAR(Where(mover).x, held.x + 10.0f, 1e-3f);
}

TEST_F(SplineMoverTest, TimedPauseResumesByItself) {
    BuildEmpty();
    SplineMover& mover = MakeMover(kStraight);
    StepFrames(1, kStep); // Start places it at the path's start
    mover.Pause(2.0f);
    Drive(1.9f);
    EXPECT_TRUE(mover.IsPaused());
    // The one step before the pause moved it 10 m/s × 0.02 s = 0.2 m.
    EXPECT_NEAR(Where(mover).x, 0.2f, 1e-3f);
    Drive(0.1f);
    EXPECT_FALSE(mover.IsPaused());
    Drive(1.0f);
    // 0.2 m plus 10 m: the step in which the pause runs out does not move the mover as well, or
    // this would read 10.4.
    EXPECT_NEAR(Where(mover).x, 10.2f, 1e-3f);

    // A new pause replaces the running one: 0 after a timed pause holds for good.
    mover.Pause(1.0f);
    mover.Pause(0.0f);
    // Five seconds outlast the replaced one-second pause, so a timer left running would release
    // the mover here.
    Drive(5.0f);
    EXPECT_TRUE(mover.IsPaused());
}

TEST_F(SplineMoverTest, ClosedPathWrapsAndTurnsTheCornersSmoothly) {
    BuildEmpty();
    // A 10 m square, 40 m round.
    SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    mover.closed = true;
    Drive(1.0f); // at the first corner
    // The sides meeting here run along +x and +z. A chord reaching equally far to both sides of
    // the corner points along their sum.
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 0, 1));
    EXPECT_NEAR(glm::dot(mover.GetTransform().Forward(), diagonal), 1.0f, 1e-3f)
        << "half-way round the corner";

    Drive(3.5f); // 45 m: once round and 5 m along the first side
    // The distance is wrapped into the current lap: 45 m driven minus 40 m round, not a running
    // total.
    EXPECT_NEAR(mover.GetDistance(), 5.0f, 1e-2f);
    EXPECT_NEAR(glm::distance(Where(mover), glm::vec3(5, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(glm::dot(mover.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
}

TEST_F(SplineMoverTest, OpenPathEnds) {
    struct Row {
        SplineMover::EndMode mode;
        float x;        // m, after 12 m of driving on a 10 m path
        float forwardX; // the heading's x
        bool finished;
    };
    // 3 s at 4 m/s is 12 m, 2 m too many. Loop carries the excess over to x = 2, PingPong folds it
    // back to 10 - 2 = 8, and Stop holds at the end and is the only mode to report finished.
    const Row rows[] = {
        {SplineMover::EndMode::Loop, 2.0f, 1.0f, false},
        {SplineMover::EndMode::PingPong, 8.0f, -1.0f, false}, // on the way back
        {SplineMover::EndMode::Stop, 10.0f, 1.0f, true},
    };
    BuildEmpty();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}}, 4.0f);
        mover.endMode = row.mode;
        Drive(3.0f);
        EXPECT_NEAR(Where(mover).x, row.x, 1e-3f);
        EXPECT_NEAR(mover.GetTransform().Forward().x, row.forwardX, 1e-3f);
        EXPECT_EQ(mover.IsFinished(), row.finished);
        // Otherwise the movers of earlier rows would go on driving in the same scene.
        scene().Destroy(mover.GetGameObject());
    }
}

// The mover keeps its place on the path from step to step; wherever it goes (round corners, over
// a repeated point, backwards, turning at an end, wrapping, jumped by Back) it must stand where the
// path says and face along the chord of its heading window.
TEST_F(SplineMoverTest, StandsOnThePathAndFacesAlongItWhereverItGoes) {
    struct Row {
        const char* name;
        std::vector<glm::vec3> points;
        bool closed;
        SplineMover::EndMode mode;
        float speed;
    };
    // The doubled (6, 0, 0) makes a segment of zero length, which has no direction of its own. The
    // whole path is about 49 m long.
    const std::vector<glm::vec3> zigzag{{0, 0, 0}, {6, 0, 0}, {6, 0, 0}, {7, 0, 3}, {20, 0, 3}, {20, 0, 30}};
    const Row rows[] = {
        {"closed square",
         {{0, 0, 0}, {12, 0, 0}, {12, 0, 12}, {0, 0, 12}},
         true,
         SplineMover::EndMode::Loop,
         9.0f},
        {"zigzag looping", zigzag, false, SplineMover::EndMode::Loop, 11.0f},
        {"zigzag backwards", zigzag, false, SplineMover::EndMode::Loop, -7.0f},
        {"zigzag ping-pong", zigzag, false, SplineMover::EndMode::PingPong, 13.0f},
        {"zigzag stopping", zigzag, false, SplineMover::EndMode::Stop, 10.0f},
    };
    BuildEmpty();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineMover& mover = MakeMover(row.points, row.speed);
        mover.closed = row.closed;
        mover.endMode = row.mode;
        mover.lookAhead = 1.5f;
        // 400 steps are 8 s, so the 11 m/s row drives 88 m, less 5 m for each jump back, and still
        // passes the end of the path.
        for (int step = 0; step < 400; ++step) {
            StepFrames(1, kStep);
            // Hits steps 50, 147, 244 and 341. The checks follow without another step, so Back
            // must update position and heading at once.
            if (step % 97 == 50) mover.Back(5.0f);
            const float at = mover.GetDistance();
            // Compared exactly: the place kept from step to step must give the same point as a
            // fresh lookup by distance.
            EXPECT_EQ(Where(mover), mover.PointAt(at)) << "step " << step;
            // A negative speed swaps the chord's ends, so the expected heading is the way of
            // travel.
            const float window = mover.lookAhead * (mover.speed >= 0.0f ? 1.0f : -1.0f);
            glm::vec3 chord = mover.PointAt(at + window) - mover.PointAt(at - window);
            // The distance alone does not tell which leg a ping-pong mover is on, so the sign is
            // taken from its own heading. OpenPathEnds checks the direction on the way back.
            if (row.mode == SplineMover::EndMode::PingPong &&
                glm::dot(chord, mover.GetTransform().Forward()) < 0)
                chord = -chord; // on the way back
            EXPECT_NEAR(glm::dot(mover.GetTransform().Forward(), glm::normalize(chord)), 1.0f, 1e-5f)
                << "step " << step;
        }
        scene().Destroy(mover.GetGameObject());
    }
}

TEST_F(SplineMoverTest, BackGoesAgainstTheWayOfTravel) {
    struct Row {
        const char* name;
        SplineMover::EndMode mode;
        bool closed;
        float drive;    // s at 4 m/s before backing 3 m
        float distance; // m along the path afterwards
        float forwardX; // the heading's x there, travelling as before
    };
    // Row by row: 6 - 3 = 3 m. Driven 12 m, the ping-pong mover is at 8 m heading back, so 3 m
    // against its travel would be 11 and is held at the 10 m end. Closing two points makes a 20 m
    // loop, so 2 - 3 = -1 wraps to 19 m, on the side leading back. About 1 m minus 3 m is held at
    // 0.
    const Row rows[] = {
        {"on the way out", SplineMover::EndMode::Stop, false, 1.5f, 3.0f, 1.0f},
        {"on a ping-pong's way back", SplineMover::EndMode::PingPong, false, 3.0f, 10.0f, -1.0f},
        {"past a closed path's start", SplineMover::EndMode::Loop, true, 0.5f, 19.0f, -1.0f},
        {"at an open path's start", SplineMover::EndMode::Stop, false, 0.25f, 0.0f, 1.0f},
    };
    BuildEmpty();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SplineMover& mover = MakeMover({{0, 0, 0}, {10, 0, 0}}, 4.0f);
        mover.endMode = row.mode;
        mover.closed = row.closed;
        Drive(row.drive);
        // Back must work on a held mover and leave it held; no step runs between the jump and the
        // checks.
        mover.Pause(0.0f);
        mover.Back(3.0f);
        EXPECT_NEAR(mover.GetDistance(), row.distance, 1e-3f);
        EXPECT_NEAR(mover.GetTransform().Forward().x, row.forwardX, 1e-3f);
        EXPECT_TRUE(mover.IsPaused());
        scene().Destroy(mover.GetGameObject());
    }
}

TEST_F(SplineMoverTest, FrozenTimeStopsItAndATinyScaleNearlyDoes) {
    BuildEmpty();
    SplineMover& mover = MakeMover(kStraight);
    Drive(1.0f);
    app.GetTime().SetTimeScale(0.0f);
    Drive(10.0f);
    EXPECT_NEAR(Where(mover).x, 10.0f, 1e-3f);

    mover.Pause(0.5f);
    app.GetTime().SetTimeScale(0.000001f);
    // Ten seconds at this scale add only 0.00001 s of scaled time, far less than the half-second
    // pause.
    Drive(10.0f);
    EXPECT_TRUE(mover.IsPaused()) << "a timed pause runs on scaled time too";
    app.GetTime().SetTimeScale(1.0f);
    Drive(0.5f);
    EXPECT_FALSE(mover.IsPaused());
}

TEST_F(SplineMoverTest, FollowsWaypointTransforms) {
    BuildEmpty();
    GameObject& a = Spawn("a");
    GameObject& b = Spawn("b");
    a.GetTransform().SetPosition({0, 0, 0});
    b.GetTransform().SetPosition({0, 0, 50});
    // With no points of its own, the mover takes its path from the waypoints' positions.
    SplineMover& mover = MakeMover({});
    mover.waypoints = {&a.GetTransform(), &b.GetTransform()};
    Drive(1.0f);
    EXPECT_NEAR(glm::distance(Where(mover), glm::vec3(0, 0, 10)), 0.0f, 1e-3f);
}

TEST_F(SplineMoverTest, BadInputIsLoggedAndChangesNothing) {
    BuildEmpty();
    // The lone point lies away from the origin, so being placed on it would show in the position
    // check.
    SplineMover& mover = MakeMover({{1, 2, 3}});
    Drive(1.0f);
    EXPECT_TRUE(Logged("SplineMover on car: a path needs at least 2 points, has 1"));
    EXPECT_EQ(Where(mover), glm::vec3(0.0f));

    // Zero is a valid argument that holds until Resume; a negative one is refused and starts no
    // pause.
    mover.Pause(-1.0f);
    EXPECT_TRUE(Logged("SplineMover on car: Pause needs seconds >= 0, got -1"));
    EXPECT_FALSE(mover.IsPaused());
}

} // namespace
} // namespace citybus::test
