/*
 * Tests the route board: the rows it fills for the stored city, the refresh when the bus stands at
 * the stop, and the pick of a route. The stop is reported through the HitTrigger preference, which
 * physics steps set and the board clears during a frame, so several reports in one frame lead to a
 * single refresh. Texts set to "stale" by hand reveal whether a refresh took place.
 */
#include "tests/play/PlayScene.h"

namespace citybus::test {
namespace {

/// Stands the bus at the start stop: writes "HitTrigger" on a number of physics steps.
class StopSensor : public ComponentOf<StopSensor> {
    CITYBUS_COMPONENT(StopSensor)
public:
    int steps = 0;
    void FixedUpdate() override {
        // Counts down from the value a test sets: 5 gives five writes, and at zero or below
        // nothing is written.
        if (steps-- > 0) GetPrefs().SetInt(keys::kHitTrigger, 1);
    }
};

class LevelSelectionTest : public PlayScene {
protected:
    // Reads one label from each row, top to bottom; the member pointer chooses which.
    std::vector<std::string> Column(Ref<Text> RoutesSelection::*label) const {
        std::vector<std::string> texts;
        for (const RoutesSelection& row : board->routes)
            texts.push_back((row.*label)->text);
        return texts;
    }
};

TEST_F(LevelSelectionTest, RowsShowTheStoredCitysRoutesInOrder) {
    BuildPlay(0, 2);
    using V = std::vector<std::string>;
    EXPECT_EQ(Column(&RoutesSelection::currentStation), V(4, "City2"));
    EXPECT_EQ(Column(&RoutesSelection::nextStation), (V{"ToCity2-1", "ToCity2-2", "ToCity2-3", "ToCity2-4"}));
    EXPECT_EQ(Column(&RoutesSelection::distance), (V{"12 KM", "0 KM", "40 KM", "7 KM"}));
    // Shown durations of 90 minutes, an hour, 2 h 5 min and 5 s.
    EXPECT_EQ(Column(&RoutesSelection::time),
              (V{"01 Hours 30 Mints", "01 Hours 00 Mints", "02 Hours 05 Mints", "00 Hours 00 Mints"}));
    EXPECT_EQ(board->showImage->sprite, "title-2");
}

TEST_F(LevelSelectionTest, OneRefreshForManyStepsAtTheStopShowsLessTimeLeft) {
    BuildPlay(0, 2);
    StepFrames(40, kStep); // 10 s driven
    for (const RoutesSelection& row : board->routes)
        row.time->text = "stale";
    StopSensor& sensor = Spawn("Sensor").AddComponent<StopSensor>();
    StepFrames(1, kStep); // the sensor starts
    sensor.steps = 5;
    StepFrames(1, 0.1f); // five physics steps, one frame
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kHitTrigger), 0);
    // About 10 s have passed: 5400 - 10 = 5390 s shows as 1 h 29 min, and the 5 s route stays at
    // zero instead of going negative.
    EXPECT_EQ(Column(&RoutesSelection::time),
              (std::vector<std::string>{"01 Hours 29 Mints", "00 Hours 59 Mints", "02 Hours 04 Mints",
                                        "00 Hours 00 Mints"}));
    board->routes[0].time->text = "stale";
    // No new report from the sensor, so the row keeps its text.
    StepFrames(1, kStep);
    EXPECT_EQ(board->routes[0].time->text, "stale");
}

TEST_F(LevelSelectionTest, PickingRouteTwoArmsItAndLetsTimeRun) {
    BuildPlay(0, 2);
    manager->ShowRouteSelection();
    board->OnClickSelect(2);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kSelectedPath), 2);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kRouteSelected), 1);
    EXPECT_TRUE(Logged("SelectPath2"));
    EXPECT_FALSE(manager->routeSelectionPanael->IsActiveSelf());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(AudioPaused()); // until boarding ends
    EXPECT_TRUE(Route(2, 2).guide->IsActiveSelf());
    StepFrames(4, kStep);
    EXPECT_TRUE(timer->isTimeStart);
    EXPECT_EQ(timer->gameTime, kRouteDatas[1].gameTime);
    // Four frames of 0.25 s take one second off the 200 s limit.
    EXPECT_FLOAT_EQ(timer->RemainingTime, kRouteDatas[1].gameTime - 1.0f);
}

TEST_F(LevelSelectionTest, NoStoredCityLeavesTheRowsAndStillClearsTheFlag) {
    BuildPlay(0, 0);
    // Set by hand, to show that the flag is cleared even when there is no city to list.
    app.GetPrefs().SetInt(keys::kHitTrigger, 1);
    StepFrames(1, kStep);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kHitTrigger), 0);
    EXPECT_EQ(Column(&RoutesSelection::currentStation), std::vector<std::string>(4, ""));
    EXPECT_EQ(board->showImage->sprite, "");
}

} // namespace
} // namespace citybus::test
