#include "tests/bus/BusRouteScene.h"

#include <glm/geometric.hpp>
#include <set>

namespace citybus::test {
namespace {

struct ReplayCase {
    const char* name;
    bool midRide;     ///< restarted from the failure panel halfway up the road
    double restartAt; ///< otherwise: s after the first route's end-stop step, the success panel up
};

/// A whole route, a restart, and the same route again to its payout, on one scene.
class RouteReplayTest : public BusRouteScene, public testing::WithParamInterface<ReplayCase> {
protected:
    /// Into the start stop, the pick, and the boarding through to the controls coming back.
    void Board() {
        ASSERT_TRUE(DriveToStartStop());
        PickRoute();
        Step();
        ASSERT_TRUE(bus->iSCutScene);
        const double boarding = Now();
        // Before the stop places them on the seats, each has walked in through the door by itself.
        StepTo(boarding + 14.875);
        for (PassengerController* rider : Walkers())
            EXPECT_GE(rider->currentWaypoint, 3) << rider->GetGameObject().GetName();
        StepTo(boarding + 20.75);
        ASSERT_FALSE(bus->iSCutScene);
        const std::vector<PassengerController*> riders = Walkers();
        ASSERT_EQ(riders.size(), 6u);
        for (PassengerController* rider : riders) {
            EXPECT_EQ(rider->currentWaypoint, PassengerController::kSeated);
            EXPECT_EQ(rider->GetTransform().GetParent(), &busObject->GetTransform());
        }
    }
    /// The drop from the end-stop step at `arrival`: every rider walks out, the payout comes at
    /// 2 s and the riders are gone 6 s into the drop.
    void ExpectDrop(double arrival, int cashBefore) {
        std::set<PassengerController*> walkedOut;
        const auto watch = [&](double until) {
            while (Now() < until - 1e-6) {
                Step();
                for (PassengerController* rider : Walkers())
                    if (rider->currentWaypoint == PassengerController::kDone) walkedOut.insert(rider);
            }
        };
        watch(arrival + 2.0);
        EXPECT_TRUE(manager->levelCompletePanel->IsActiveSelf());
        // The fare, full comfort and some time left.
        EXPECT_GE(app.GetPrefs().GetInt(keys::kTotalCash), cashBefore + kFare + 175);
        watch(arrival + 5.0);
        EXPECT_EQ(walkedOut.size(), 6u);
        StepTo(arrival + 7.0);
        EXPECT_TRUE(Walkers().empty());
    }
};

TEST_P(RouteReplayTest, ASecondRouteAfterARestartPlaysThroughToItsPayout) {
    const ReplayCase& c = GetParam();
    BuildRoute();
    ASSERT_TRUE(RunIntro());
    Board();
    if (c.midRide) {
        ASSERT_TRUE(
            DriveUntil(1000.0f, [this] { return busObject->GetTransform().GetPosition().z > 60.0f; }));
        bus->pessengerComfort = 0.0f;
        Step();
        ASSERT_TRUE(manager->levelFailedPanel->IsActiveSelf());
    } else {
        const int cash = app.GetPrefs().GetInt(keys::kTotalCash);
        ASSERT_TRUE(DriveToEndStop());
        const double arrival = Now();
        if (c.restartAt > 7.0) ExpectDrop(arrival, cash);
        StepTo(arrival + c.restartAt);
        ASSERT_TRUE(manager->levelCompletePanel->IsActiveSelf());
    }

    manager->OnClickRestart();
    Step();
    EXPECT_FALSE(bus->iSCutScene);
    EXPECT_TRUE(vehicle->IsEnabled());
    EXPECT_FALSE(busBody->isKinematic);
    EXPECT_TRUE(chase->IsActiveSelf());
    EXPECT_TRUE(driving->IsActiveSelf());
    EXPECT_TRUE(startStop->isPick);

    EXPECT_FALSE(DoorOpen());
    EXPECT_EQ(Walkers().size(), 3u);

    // Whatever the first route left pending, nothing fades the new drive or hides the group.
    const double restarted = Now();
    StepTo(restarted + 1.5);
    EXPECT_FALSE(FadedOut());
    StepTo(restarted + 10.0);
    EXPECT_EQ(Walkers().size(), 3u);
    EXPECT_FALSE(manager->levelCompletePanel->IsActiveSelf());
    Board();
    const int cash = app.GetPrefs().GetInt(keys::kTotalCash);
    ASSERT_TRUE(DriveToEndStop());
    ExpectDrop(Now(), cash);
}

INSTANTIATE_TEST_SUITE_P(Moments, RouteReplayTest,
                         testing::Values(ReplayCase{"AfterAComfortFailureMidRide", true, 0.0},
                                         ReplayCase{"AsTheSuccessPanelShows", false, 2.0},
                                         ReplayCase{"AfterTheDropHasEnded", false, 11.0}),
                         [](const testing::TestParamInfo<ReplayCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace citybus::test
