/*
 * Checks how a stop boards its passengers and how a restart undoes that, with no driving: the bus
 * is a floating body and the driver intro is off. Frames are stepped by hand because boarding
 * spreads its work over them. A restart is requested through a stored preference, which a stop
 * picks up during a frame and resets to 0. The outcome is read from the walkers, the bus's flag
 * and the captured log.
 */
#include "tests/bus/BusRouteScene.h"

#include <glm/geometric.hpp>

namespace citybus::test {
namespace {

/// The start stop driven by hand: boarding begins with `ActivePlayers`, as the bus calls it.
class BusStopTest : public BusRouteScene {
protected:
    void SetUp() override { BuildRoute({.vehicle = false, .driver = false}); }
    void BeginBoarding() { startStop->ActivePlayers(bus->wayPointsList, bus->SeatPositsion); }
    /// Boarding through to seated, as the bus's schedule has it, compressed into four frames.
    void BoardAndSit() {
        BeginBoarding();
        // Two frames are needed: the clones appear in the first, and the walkers get their
        // waypoints in the second.
        Step(2);
        bus->sitPessenger = true; // riding: held on the seats, under the bus
        Step();
        startStop->SitPessenger();
        Step();
    }
    void Restart() {
        app.GetPrefs().SetInt(keys::kRestart, 1);
        // Cleared before the frame that handles the restart, so the lines counted afterwards come
        // from that frame and not from boarding.
        app.GetLog().ClearCaptured();
        Step();
    }
    /// The three scene passengers stand at their homes, under the group, ready to board again.
    void ExpectSentHome() {
        ASSERT_EQ(Walkers().size(), 3u);
        for (std::size_t i = 0; i < passengers.size(); ++i) {
            SCOPED_TRACE(i);
            GameObject& person = *passengers[i];
            EXPECT_EQ(person.GetTransform().GetParent(), &group->GetTransform());
            EXPECT_LT(glm::length(person.GetTransform().GetPosition() -
                                  group->GetTransform().GetChild(i).GetPosition()),
                      1e-4f);
            EXPECT_EQ(person.GetComponent<PassengerController>()->currentWaypoint, 0);
            EXPECT_FALSE(person.GetComponent<Rigidbody>()->isKinematic);
            EXPECT_TRUE(person.GetComponent<BoxCollider>()->IsEnabled());
            EXPECT_TRUE(person.GetComponent<BoxCollider>()->isTrigger);
        }
        EXPECT_EQ(app.GetPrefs().GetInt(keys::kRestart), 0);
    }
};

TEST_F(BusStopTest, TheGroupIsMadeOnTheNextFrameAndWalksOnTheOneAfter) {
    Transform& side = startStop->GetTransform().GetChild(0);
    // Moved before boarding starts, because the clones take their places from this transform.
    side.SetPosition({10, 0, 5});
    side.SetEulerAngles({0, 30, 0});
    BeginBoarding();
    Step();
    EXPECT_TRUE(Logged("After Total Pessengers :6"));
    const std::vector<PassengerController*> walkers = Walkers();
    ASSERT_EQ(walkers.size(), 6u);
    std::vector<Transform*> clones;
    for (PassengerController* walker : walkers)
        if (walker->GetGameObject().GetName().ends_with("(Clone)")) clones.push_back(&walker->GetTransform());
    ASSERT_EQ(clones.size(), 3u);
    // Each clone stands (1, 0, 2) further on than the last. The step is along world axes: the
    // side's yaw of 30 degrees turns the clones but not the row.
    const glm::vec3 expected[] = {{10, 0, 5}, {11, 0, 7}, {12, 0, 9}};
    // Comparing by index relies on Walkers() returning the clones in the order they were made.
    for (std::size_t i = 0; i < clones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(glm::length(clones[i]->GetPosition() - expected[i]), 1e-4f);
        EXPECT_LT(glm::length(clones[i]->GetEulerAngles() - side.GetEulerAngles()), 1e-3f);
    }
    for (PassengerController* walker : walkers)
        EXPECT_FALSE(walker->inSideBus);

    Step();
    for (PassengerController* walker : Walkers()) {
        EXPECT_TRUE(walker->inSideBus);
        EXPECT_EQ(walker->wayPoints.size(), bus->wayPointsList.size());
    }
}

TEST_F(BusStopTest, ARestartAfterBoardingSendsTheSceneThreeHomeAndDropsTheClones) {
    BoardAndSit();
    ASSERT_EQ(Walkers().size(), 6u);
    // Makes sure the passengers really left home, or the check after the restart would prove
    // nothing.
    ASSERT_EQ(passengers[0]->GetTransform().GetParent(), &busObject->GetTransform());
    Restart();
    EXPECT_TRUE(Logged("RestartPessengerCount :6"));
    int clones = 0;
    for (const Logger::Line& line : app.GetLog().Captured())
        if (line.text.starts_with("Name : ") && line.text.ends_with("(Clone)")) ++clones;
    EXPECT_EQ(CountLines("Name : "), 6);
    EXPECT_EQ(clones, 3);
    EXPECT_FALSE(bus->sitPessenger);
    ExpectSentHome();
}

TEST_F(BusStopTest, ARestartWithNoBusKnownSaysSoAndStillResets) {
    // Boarding still works without this pointer because the waypoints and seats are passed in as
    // arguments.
    startStop->player = nullptr;
    BoardAndSit();
    Restart();
    EXPECT_TRUE(Logged(std::string(BusStop::kNoBusLog)));
    EXPECT_TRUE(Logged("RestartPessengerCount :6"));
    ExpectSentHome();
}

TEST_F(BusStopTest, OfTwoStopsOnlyTheFirstToSeeTheRestartTakesIt) {
    endStop->GetGameObject().SetActive(true);
    // Both stops are active for a frame before the restart, so either could take it.
    Step();
    Restart();
    // The flag is already 0 when the second stop looks in the same frame; two lines here would
    // mean that both had reset.
    EXPECT_EQ(CountLines("RestartPessengerCount :"), 1);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kRestart), 0);
}

} // namespace
} // namespace citybus::test
