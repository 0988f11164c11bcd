#include "tests/play/PlayScene.h"

namespace citybus::test {
namespace {

class TimerTest : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        BuildPlay(0, 2);
    }
    /// Arms the countdown as route setup does, between frames.
    void Arm(float gameTime) {
        timer->gameTime = gameTime;
        timer->isTimeStart = true;
    }
    std::pair<std::string, std::string> Labels() const { return {timer->mins->text, timer->secs->text}; }
};

TEST_F(TimerTest, LabelsShowMinutesAndSecondsLeft) {
    struct Case {
        float gameTime;
        int frames; // of 0.25 s after arming
        const char* mins;
        const char* secs;
    };
    const Case cases[] = {
        {125.0f, 40, "01", "55"},   // 10 s elapsed: 115 s left
        {7200.25f, 1, "120", "00"}, // two hours left: minutes are not cut to two digits
        {0.65f, 1, "00", "00"},     // 0.4 s left: shown as nothing, not yet a failure
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameTime);
        timer->isTimeStart = false;
        StepFrames(1, kStep);
        Arm(c.gameTime);
        StepFrames(c.frames, kStep);
        EXPECT_EQ(Labels(), std::make_pair(std::string(c.mins), std::string(c.secs)));
        EXPECT_FALSE(manager->levelFailedPanel->IsActiveSelf());
    }
    EXPECT_FLOAT_EQ(timer->RemainingTime, 0.4f);
}

TEST_F(TimerTest, RunningOutReportsOnceUntilTheNextRoute) {
    Arm(0.5f);
    StepFrames(1, kStep);
    EXPECT_FALSE(Logged("LevelFailed"));
    StepFrames(1, kStep);
    EXPECT_EQ(Labels(), std::make_pair(std::string("00"), std::string("00")));
    EXPECT_TRUE(manager->levelFailedPanel->IsActiveSelf());
    EXPECT_FALSE(timer->isTimeStart);
    EXPECT_TRUE(Logged("GameTime :0.5"));
    EXPECT_EQ(app.GetLog().CountStartingWith("LevelFailed"), 1);

    // Still run out (the game manager did not stop it): no second report.
    timer->isTimeStart = true;
    StepFrames(3, kStep);
    EXPECT_EQ(app.GetLog().CountStartingWith("LevelFailed"), 1);

    // After a restart, a new route that runs out is reported again.
    manager->OnClickRestart();
    StepFrames(1, kStep);
    app.GetPrefs().SetInt(keys::kCurrentLevel, 2);
    board->OnClickSelect(4);
    timer->gameTime = 0.5f;
    StepFrames(3, kStep);
    EXPECT_EQ(app.GetLog().CountStartingWith("LevelFailed"), 2);
    EXPECT_TRUE(manager->levelFailedPanel->IsActiveSelf());
}

TEST_F(TimerTest, FrozenTimeBarelyMovesTheCountdown) {
    Arm(10.0f);
    StepFrames(1, kStep);
    const float before = timer->RemainingTime;
    app.GetTime().SetTimeScale(manager->ZeroTime);
    StepSeconds(60.0f, 1.0f / 60.0f);
    EXPECT_NEAR(before - timer->RemainingTime, 0.00006f, 0.00001f);
}

TEST_F(TimerTest, IdleShowsZerosAndKeepsTheTimeLeft) {
    app.GetPrefs().SetInt(keys::kSelectedPath, 1);
    Arm(100.0f);
    StepFrames(4, kStep);
    EXPECT_EQ(Labels(), std::make_pair(std::string("01"), std::string("39")));
    manager->showlevelComplete();
    StepFrames(1, kStep);
    EXPECT_EQ(Labels(), std::make_pair(std::string("00"), std::string("00")));
    EXPECT_FLOAT_EQ(timer->RemainingTime, 99.0f);
}

} // namespace
} // namespace citybus::test
