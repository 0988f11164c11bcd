#include "platform/audio/AudioListener.h"
#include "tests/bus/BusRouteScene.h"

#include <glm/geometric.hpp>
#include <string>

namespace citybus::test {
namespace {

class PlayerControllerTest : public BusRouteScene {
protected:
    /// Intro, the drive into the start stop and the pick: returns the clock of the boarding step.
    double Board() {
        EXPECT_TRUE(RunIntro());
        EXPECT_TRUE(DriveToStartStop());
        EXPECT_EQ(app.GetPrefs().GetInt(keys::kRouteSelected), 0);
        PickRoute();
        Step(); // standing there still, boarding begins on the next physics step
        EXPECT_TRUE(bus->iSCutScene);
        return Now();
    }
    bool SeatedOnTheirSeats() {
        const auto walkers = Walkers();
        if (walkers.size() != 6) return false;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const glm::vec3 at = walkers[i]->GetTransform().GetPosition();
            bool onASeat = false;
            for (GameObject* seat : seats)
                onASeat = onASeat || glm::length(at - seat->GetTransform().GetPosition()) < 0.2f;
            if (!onASeat) return false;
        }
        return true;
    }
};

TEST_F(PlayerControllerTest, BoardingRunsOnItsScheduleFromTheStartStopStep) {
    BuildRoute();
    const double boarding = Board();
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kRouteSelected), 2);
    EXPECT_TRUE(DoorOpen());
    EXPECT_FALSE(startStop->GetTransform().GetChild(1).GetGameObject().IsActiveSelf());
    EXPECT_TRUE(cutView->IsActiveSelf());
    EXPECT_FALSE(driving->IsActiveSelf());
    EXPECT_TRUE(busBody->isKinematic);

    struct Moment {
        double at; ///< s after the boarding step's frame
        bool faded, sitting, doorOpen, cutScene;
    };
    const Moment moments[] = {
        {11.875, false, false, true, true}, {12.0, true, false, true, true},
        {14.875, true, false, true, true},  {15.0, false, true, true, true},
        {17.125, false, true, true, true},  {17.25, false, true, false, true},  // door closes at 17.2
        {20.625, false, true, false, true}, {20.75, false, true, false, false}, // controls at 20.7
    };
    for (const Moment& m : moments) {
        StepTo(boarding + m.at);
        SCOPED_TRACE(m.at);
        EXPECT_EQ(FadedOut(), m.faded);
        EXPECT_EQ(bus->sitPessenger, m.sitting);
        EXPECT_EQ(DoorOpen(), m.doorOpen);
        EXPECT_EQ(bus->iSCutScene, m.cutScene);
        if (m.at == 15.0) {
            Step(); // the stop holds them from its next frame on
            EXPECT_TRUE(SeatedOnTheirSeats());
        }
    }
    EXPECT_FALSE(busBody->isKinematic);
    EXPECT_TRUE(vehicle->IsEnabled());
    EXPECT_TRUE(driving->IsActiveSelf());
    EXPECT_FALSE(cutView->IsActiveSelf());
    EXPECT_FALSE(AudioListener::IsPaused(app));
    for (PassengerController* walker : Walkers())
        EXPECT_EQ(walker->currentWaypoint, PassengerController::kSeated);
}

TEST_F(PlayerControllerTest, TheDropRunsOnItsScheduleAndTheBusStaysInTheCutScene) {
    BuildRoute();
    StepTo(Board() + 20.75);
    ASSERT_TRUE(DriveToEndStop());
    const double arrival = Now();
    EXPECT_FALSE(endStop->GetTransform().GetChild(0).GetGameObject().IsActiveSelf());
    EXPECT_FALSE(bus->sitPessenger);
    EXPECT_TRUE(bus->allPessengerList.empty()); // handed to the end stop
    EXPECT_TRUE(DoorOpen());

    struct Moment {
        double at; ///< s after the end-stop step's frame
        bool panel, faded, doorOpen;
    };
    const Moment moments[] = {
        {1.875, false, false, true}, {2.0, true, false, true},    {2.875, true, false, true},
        {3.0, true, true, true},     {5.875, true, true, true},   {6.0, true, false, true},
        {10.125, true, false, true}, {10.25, true, false, false}, // door closes at 10.2
    };
    for (const Moment& m : moments) {
        StepTo(arrival + m.at);
        SCOPED_TRACE(m.at);
        EXPECT_EQ(manager->levelCompletePanel->IsActiveSelf(), m.panel);
        EXPECT_EQ(FadedOut(), m.faded);
        EXPECT_EQ(DoorOpen(), m.doorOpen);
        EXPECT_TRUE(bus->iSCutScene);
    }
    EXPECT_GT(app.GetPrefs().GetInt(keys::kTotalCash), kFare);
    // The passengers walked out and were hidden by the start stop 6 s into the drop.
    EXPECT_TRUE(Walkers().empty());
    StepTo(arrival + 30.0);
    EXPECT_TRUE(bus->iSCutScene);
    EXPECT_FALSE(vehicle->IsEnabled());
}

struct StartStopCase {
    const char* name;
    int routeSelected; ///< -1: the key is missing
    float speed;       ///< m/s
    bool refreshed;    ///< "HitTrigger" reached the route board
    bool board;        ///< the route board opened
    bool boarding;
    int routeAfter;
    int steps = 10; ///< physics steps before the frame's per-frame work
};

class StartStopRuleTest : public BusRouteScene, public testing::WithParamInterface<StartStopCase> {};

// One frame of (mostly) ten physics steps standing in the start stop before the board polls once.
TEST_P(StartStopRuleTest, StoppedInTheStartStopTheRouteStateDecides) {
    const StartStopCase& c = GetParam();
    // Only a bus controller that never ran its enable step can find the route state missing.
    BuildRoute({.vehicle = false, .driver = false, .controllerEnabled = c.routeSelected >= 0});
    if (c.routeSelected >= 0) app.GetPrefs().SetInt(keys::kRouteSelected, c.routeSelected);
    ASSERT_EQ(app.GetPrefs().HasKey(keys::kRouteSelected), c.routeSelected >= 0);
    boardRow->text = "stale";
    PlaceInStartStop(c.speed);
    app.Step(static_cast<float>(c.steps) * GameTime::kFixedDeltaTime);

    EXPECT_EQ(boardRow->text == "Alpha", c.refreshed);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kHitTrigger), 0); // polled and cleared within the frame
    EXPECT_EQ(manager->routeSelectionPanael->IsActiveSelf(), c.board);
    EXPECT_EQ(app.GetTime().GetTimeScale(), c.board ? manager->ZeroTime : 1.0f);
    EXPECT_EQ(driving->IsActiveSelf(), !c.board && !c.boarding);
    EXPECT_EQ(bus->iSCutScene, c.boarding);
    EXPECT_EQ(DoorOpen(), c.boarding);
    EXPECT_EQ(startStop->GetTransform().GetChild(1).GetGameObject().IsActiveSelf(), !c.boarding);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kRouteSelected), c.routeAfter);
    EXPECT_EQ(app.GetLog().CountStartingWith("Here in cut scene"), c.boarding ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartStopRuleTest,
    testing::Values(StartStopCase{"NoRouteOpensTheBoard", 0, 0.0f, true, true, false, 0},
                    StartStopCase{"JustUnderOneIsStopped", 0, 0.99f, true, true, false, 0},
                    StartStopCase{"ExactlyOneIsStillMoving", 0, 1.0f, false, false, false, 0},
                    StartStopCase{"ChosenRouteBoards", 1, 0.0f, true, false, true, 2},
                    StartStopCase{"BoardedRouteOnlyRefreshes", 2, 0.0f, true, false, false, 2},
                    // The first step is the entry; the stay that writes the missing state does nothing else.
                    StartStopCase{"MissingStateIsWrittenAndNothingElse", -1, 0.0f, true, false, false, 0, 2}),
    [](const testing::TestParamInfo<StartStopCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerControllerTest, TheEndStopIgnoresABusThatHasNotLeftTheStartStop) {
    BuildRoute({.vehicle = false, .driver = false});
    app.GetPrefs().SetInt(keys::kRouteSelected, 1);
    PlaceInStartStop(0.0f);
    Step();
    ASSERT_TRUE(bus->iSCutScene);
    // An end stop right where the bus stands, the start stop's volume still around it.
    GameObject& end = endStop->GetGameObject();
    end.GetTransform().SetPosition({0, 1.5f, 32});
    end.SetActive(true);
    Step(8);
    EXPECT_FALSE(bus->IsInvoking("LevelCompleted"));
    EXPECT_TRUE(end.GetTransform().GetChild(0).GetGameObject().IsActiveSelf());
    EXPECT_EQ(app.GetLog().CountStartingWith("Here in cut scene"), 1);
}

struct ComfortCase {
    const char* name;
    float speed; ///< m/s of the bus into a wall; 0: a crate runs into the standing bus
    float comfort;
    bool fails;
};

class ComfortTest : public BusRouteScene, public testing::WithParamInterface<ComfortCase> {
protected:
    void SetUp() override {
        BuildRoute({.vehicle = false, .driver = false});
        const float speed = GetParam().speed;
        if (speed == 0.0f) return;
        // Its face where the bus's front gets to in one step at that speed, less 0.1 m: one clean hit.
        GameObject& wall = scene().CreateObject("Wall");
        wall.GetTransform().SetPosition({0, 3, 6.0f + speed * GameTime::kFixedDeltaTime - 0.1f + 5.0f});
        wall.AddComponent<BoxCollider>().size = {10, 6, 10};
    }
    void HitTheWall(float speed) { busBody->SetVelocity({0, 0, speed}); }
    /// Frames of one physics step, so the frame's check follows the hit before anything else moves.
    void Steps(int steps) { StepFrames(steps, GameTime::kFixedDeltaTime); }
};

TEST_P(ComfortTest, EachCollisionCostsTheBusSpeedAndZeroFailsOnce) {
    const ComfortCase& c = GetParam();
    if (c.speed > 0.0f) {
        HitTheWall(c.speed);
    } else {
        GameObject& crate = scene().CreateObject("Crate");
        crate.GetTransform().SetPosition({4, 1.5f, 0});
        Rigidbody& body = crate.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.mass = 500.0f;
        crate.AddComponent<BoxCollider>();
        body.SetVelocity({-20, 0, 0});
    }
    const glm::vec3 launched = busBody->GetVelocity();
    for (int i = 0; i < 30 && busBody->GetVelocity() == launched; ++i)
        Steps(1);
    ASSERT_NE(busBody->GetVelocity(), launched) << "never hit";
    EXPECT_FLOAT_EQ(bus->pessengerComfort, c.comfort);
    EXPECT_EQ(manager->levelFailedPanel->IsActiveSelf(), c.fails); // by the same frame's check
    if (!c.fails) return;

    // Reported once: another knock with the panel put away shows nothing more.
    manager->levelFailedPanel->SetActive(false);
    app.GetTime().SetTimeScale(1.0f);
    busObject->GetTransform().SetPosition({0, 0, 0});
    HitTheWall(c.speed);
    Steps(3);
    EXPECT_LT(bus->pessengerComfort, c.comfort);
    EXPECT_FALSE(manager->levelFailedPanel->IsActiveSelf());

    // A restart re-arms it.
    manager->OnClickRestart();
    EXPECT_EQ(bus->pessengerComfort, 100.0f);
    Steps(1);
    HitTheWall(c.speed);
    Steps(3);
    EXPECT_TRUE(manager->levelFailedPanel->IsActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, ComfortTest,
                         testing::Values(ComfortCase{"StandingStill", 0.0f, 100.0f, false},
                                         ComfortCase{"AtTwelveAndAHalf", 12.5f, 87.5f, false},
                                         ComfortCase{"DownToExactlyZero", 100.0f, 0.0f, true},
                                         ComfortCase{"Below", 120.0f, -20.0f, true}),
                         [](const testing::TestParamInfo<ComfortCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace citybus::test
