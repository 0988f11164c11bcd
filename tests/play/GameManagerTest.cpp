/*
 * Drives GameManager through the calls its buttons and the game make, and checks panels, time
 * scale, audio, stored numbers and the texts of the end screens. SetUp registers an empty menu
 * scene and builds the driving scene with city 3 stored. A typical test picks a route on the
 * board, ends it by success or failure, then restarts or leaves for the menu. The state lives in
 * preferences, the clock and the audio listener as well as in the manager, so cases sharing one
 * scene reset what the previous one changed.
 */
#include "play/GameMangerExtra.h"
#include "tests/play/PlayScene.h"

#include <limits>

namespace citybus::test {
namespace {

class GameManagerTest : public PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        // Gives the home and next buttons a scene to load; an empty one is enough, as only its
        // name is checked.
        app.GetSceneManager().Register("MainMenu", [](Scene&) {});
        BuildPlay(0, 3);
    }
    /// Picks a route on the board, as the player does once the bus stands at the start stop.
    void Pick(int path) {
        // Opening the board freezes time and pauses audio, so a pick starts from the state that
        // OnClickSelect has to undo.
        manager->ShowRouteSelection();
        board->OnClickSelect(path);
    }
};

TEST_F(GameManagerTest, EachPanelStateHasItsTimeScaleAudioAndCanvas) {
    using P = std::array<bool, 5>; // pause, success, failure, loading, route board
    struct Case {
        const char* operation;
        P panels;
        bool frozen;
        bool audioPaused;
        bool canvas;
    };
    // Operations that open the same panel still differ: showPause freezes time but leaves audio
    // and canvas alone, while OnClickPause also pauses audio and hides the canvas.
    const Case cases[] = {
        {"showPause", {true, false, false, false, false}, true, false, true},
        {"OnClickPause", {true, false, false, false, false}, true, true, false},
        {"ShowRouteSelection", {false, false, false, false, true}, true, true, true},
        {"showLevelFailed", {false, false, true, false, false}, true, true, false},
        {"showlevelComplete", {false, true, false, false, false}, false, true, false},
        {"showLoading", {false, false, false, true, false}, false, false, true},
        {"LoadGamePlay", {false, false, false, true, false}, false, false, true},
    };
    // Opened once and never reset, to show that switching the other five panels leaves the toll
    // panel as it was.
    manager->TollPlazaPanel->SetActive(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Back to driving first.
        manager->SetActivePanel(false, false, false, false, false);
        manager->MainCanvus->SetActive(true);
        AudioListener::SetPause(app, false);
        app.GetTime().SetTimeScale(1.0f);

        ASSERT_TRUE(manager->CallByName(c.operation));
        EXPECT_EQ(Panels(), c.panels);
        // Frozen means a tiny scale and not zero, so a comparison with 0 would fail here.
        EXPECT_EQ(TimeScale(), c.frozen ? 0.000001f : 1.0f);
        EXPECT_EQ(AudioPaused(), c.audioPaused);
        EXPECT_EQ(manager->MainCanvus->IsActiveSelf(), c.canvas);
        EXPECT_TRUE(manager->TollPlazaPanel->IsActiveSelf());
    }
}

TEST_F(GameManagerTest, ResumeClosesOnlyThePausePanel) {
    manager->OnClickPause();
    EXPECT_TRUE(OnScreen("unit-right"));
    // Opened by hand, since resume must close the pause panel without clearing the other ones.
    manager->levelFailedPanel->SetActive(true);
    manager->OnClickResume();
    EXPECT_EQ(Panels(), (std::array<bool, 5>{false, false, true, false, false}));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(AudioPaused());
    EXPECT_TRUE(manager->MainCanvus->IsActiveSelf());
    EXPECT_FALSE(OnScreen("unit-right"));
}

TEST_F(GameManagerTest, PayoutIsFarePlusComfortAndTimeBonus) {
    struct Case {
        float comfort;
        float secondsLeft;
        const char* comfortMoney;
        const char* timeBonus;
        const char* total;
        int gained;
    };
    // Route 1 pays a fare of 300.
    const Case cases[] = {
        {100.0f, 12.6f, "$ 175", "$ 25", "$ 500", 500}, // 12.6 × 2 = 25.2
        {99.9f, 12.6f, "$ 174", "$ 25", "$ 499", 499},  // floor of 174.825
        {0.5f, 12.6f, "$ 0", "$ 25", "$ 325", 325},
        {100.0f, 0.4f, "$ 175", "$ 0", "$ 475", 475},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        // Each completion adds to the stored cash, so it goes back to 1000 before a case.
        app.GetPrefs().SetInt(keys::kTotalCash, 1000);
        app.GetPrefs().SetInt(keys::kSelectedPath, 1);
        ActiveBus().pessengerComfort = c.comfort;
        timer->RemainingTime = c.secondsLeft;
        manager->showlevelComplete();
        EXPECT_EQ(manager->cash->text, "$ 300");
        EXPECT_EQ(manager->pessengerComfort->text, c.comfortMoney);
        EXPECT_EQ(manager->timeBouns->text, c.timeBonus);
        EXPECT_EQ(manager->totalRevenue->text, c.total);
        EXPECT_EQ(manager->totalRevenueMoney, c.gained);
        EXPECT_EQ(app.GetPrefs().GetInt(keys::kTotalCash), 1000 + c.gained);
    }
}

TEST_F(GameManagerTest, CompletingARouteEndsItAndRecordsIt) {
    Pick(2);
    StepFrames(2, kStep);
    manager->showlevelComplete();
    // The finished route is stored counting from 0: city 3 becomes 2 and route 2 becomes 1.
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kOldCity), 2);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kOldPath), 1);
    EXPECT_EQ(manager->currentCity->text, "City3");
    EXPECT_EQ(manager->endCity->text, "ToCity3-2");
    EXPECT_EQ(manager->distanceTarvelled->text, "0 KM");
    EXPECT_FALSE(timer->isTimeStart);
    // Child 1 is the Marker, which the scene creates inactive, so completing the route must have
    // switched it on.
    EXPECT_TRUE(pickPoints[2]->GetChild(1).GetGameObject().IsActiveSelf());
    EXPECT_FALSE(Route(3, 2).guide->IsActiveSelf());
    EXPECT_FALSE(Route(3, 2).sprite->IsActiveSelf());
    EXPECT_TRUE(Route(3, 2).drop->IsActiveSelf()); // left for the bus stop's drop-off
}

TEST_F(GameManagerTest, TotalCashSaturatesAtTheLargest32BitValue) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    // Only 100 below the limit, while the fare alone is 300: a plain 32-bit sum would overflow.
    // The second completion starts at the limit and must stay there.
    app.GetPrefs().SetInt(keys::kTotalCash, kMax - 100);
    app.GetPrefs().SetInt(keys::kSelectedPath, 1);
    manager->showlevelComplete();
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kTotalCash), kMax);
    manager->showlevelComplete();
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kTotalCash), kMax);
}

TEST_F(GameManagerTest, HomeFromPauseUnfreezesThenLoadsTheMenuAfterOneSecond) {
    manager->OnClickPause();
    manager->OnClickHome();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Panels(), (std::array<bool, 5>{false, false, false, true, false}));
    EXPECT_TRUE(AudioPaused()); // the menu clears it
    EXPECT_FALSE(OnScreen("unit-right"));
    // Three frames of 0.25 s make 0.75 s, still short of the one second delay, so no load has
    // begun.
    StepFrames(3, kStep);
    EXPECT_EQ(manager->ALLOperation, nullptr);
    StepFrames(1, kStep); // 1 s after home: loaded and swapped at the end of this frame
    // The manager belonged to the scene that was just replaced, so from here the test asks the
    // application only.
    EXPECT_EQ(app.GetScene().GetName(), "MainMenu");
}

TEST_F(GameManagerTest, NextLeavesForTheMenuWithAudioBack) {
    manager->OnClickPause();
    manager->OnClickNext();
    EXPECT_FALSE(AudioPaused());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(manager->IsInvoking("loadlevelMain"));
    // Called directly instead of waiting out the delay; the pending call was checked just before.
    manager->loadlevelMain();
    ASSERT_NE(manager->ALLOperation, nullptr);
    EXPECT_EQ(manager->ALLOperation->sceneName, "MainMenu");
}

TEST_F(GameManagerTest, RestartAfterAFailureGivesTheSameCityAgain) {
    Pick(2);
    StepFrames(2, kStep);
    ActiveBus().pessengerComfort = -3.0f;
    manager->showLevelFailed();
    EXPECT_EQ(manager->failedCurrentCity->text, "City3");
    EXPECT_EQ(manager->failedEndCity->text, "ToCity3-2");
    // Moved away, and the log cleared, so that the position and the lines checked below can only
    // come from the restart.
    buses[1]->GetTransform().SetPosition({9, 9, 9});
    app.GetLog().ClearCaptured();

    manager->OnClickRestart();
    EXPECT_EQ(ActiveBus().pessengerComfort, 100.0f);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kRouteSelected), 0);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kRestart), 1);
    EXPECT_FALSE(Route(3, 2).guide->IsActiveSelf());
    EXPECT_FALSE(Route(3, 2).sprite->IsActiveSelf());
    // Unlike a completed route, which leaves its drop point active, a restart switches that off
    // too.
    EXPECT_FALSE(Route(3, 2).drop->IsActiveSelf());
    EXPECT_EQ(Panels(), (std::array<bool, 5>{}));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(manager->MainCanvus->IsActiveSelf());
    EXPECT_FALSE(timer->isTimeStart);
    EXPECT_TRUE(AudioPaused()); // the bus clears it when it hands control back
    EXPECT_TRUE(Logged("CityNo------->3"));
    // The restart asks for city 3 with route 0: the bus is placed again and the player has yet to
    // pick a route.
    EXPECT_TRUE(Logged("PathNo------->0"));
    EXPECT_TRUE(buses[1]->IsActiveSelf());
    EXPECT_EQ(buses[1]->GetTransform().GetPosition(), busPlaces[2]->GetPosition());
    EXPECT_FALSE(routes->IsStart);
}

TEST_F(GameManagerTest, StoredNumbersThatNameNoRouteSkipOnlyTheRouteSteps) {
    struct Case {
        int level, path;
        const char* city;
    };
    const Case cases[] = {
        {3, 0, "City3"}, // failed by comfort before any pick
        {3, 9, "City3"},
        {0, 0, ""}, // no city ever picked
        {7, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " path " << c.path);
        app.GetPrefs().SetInt(keys::kCurrentLevel, c.level);
        app.GetPrefs().SetInt(keys::kSelectedPath, c.path);
        app.GetPrefs().SetInt(keys::kTotalCash, 0);
        // An old text that must be overwritten with an empty one, even when there is no route to
        // name.
        manager->failedEndCity->text = "stale";
        manager->showLevelFailed();
        EXPECT_EQ(manager->failedCurrentCity->text, c.city);
        EXPECT_EQ(manager->failedEndCity->text, "");
        EXPECT_TRUE(manager->levelFailedPanel->IsActiveSelf());

        ActiveBus().pessengerComfort = 100.0f;
        timer->RemainingTime = 10.0f;
        manager->showlevelComplete();
        EXPECT_EQ(manager->cash->text, "$ 0");
        // No route means no fare: 100 × 1.75 = 175 for comfort plus 10 × 2 = 20 for time.
        EXPECT_EQ(app.GetPrefs().GetInt(keys::kTotalCash), 175 + 20);
        EXPECT_TRUE(manager->levelCompletePanel->IsActiveSelf());

        manager->OnClickRestart();
        EXPECT_EQ(Panels(), (std::array<bool, 5>{}));
        // A city outside 1 to 4 places nothing, so IsStart stays set for levels 0 and 7 and is
        // cleared for level 3.
        EXPECT_TRUE(routes->IsStart == (c.level < 1 || c.level > 4));
        // Puts back the state that follows a placement, since the next case starts in the same
        // scene.
        manager->Player->SetActive(true);
        routes->IsStart = false;
    }
}

TEST_F(GameManagerTest, AFailingShowAdsSkipsOnlyTheRestOfItsWrapper) {
    Network().FailOperation(AdOperation::IsInterstitialLoaded, "no network");
    manager->OnClickPause();
    EXPECT_TRUE(Logged("ADS Exception ==> no network"));
    EXPECT_FALSE(OnScreen("unit-right")); // ShowRightBanner came after ShowAds
    EXPECT_TRUE(manager->PausePanel->IsActiveSelf());
    EXPECT_EQ(TimeScale(), manager->ZeroTime);

    app.GetLog().ClearCaptured();
    // The log was cleared first, so the exception line below belongs to this call and not to the
    // pause.
    manager->OnClickRestart(); // HideRighrBanner runs, ShowAds fails, the restart goes on
    EXPECT_TRUE(Logged("ADS Exception ==> no network"));
    EXPECT_TRUE(Logged("PathNo------->0"));
    EXPECT_EQ(TimeScale(), 1.0f);

    Network().ClearFailures();
    manager->OnClickPause();
    EXPECT_TRUE(OnScreen("unit-right"));
}

TEST_F(GameManagerTest, TimeScaleButtonsTakeWholeNumbersOrText) {
    EXPECT_TRUE(manager->CallByName("TimeScale", std::string("0.5")));
    EXPECT_EQ(TimeScale(), 0.5f);
    EXPECT_TRUE(manager->CallByName("TimeScale", 2));
    EXPECT_EQ(TimeScale(), 2.0f);
    // The result tells that the method was found, not that the text was a number: the call returns
    // true, logs a line and leaves the scale at 2.
    EXPECT_TRUE(manager->CallByName("TimeScale", std::string("fast")));
    EXPECT_EQ(TimeScale(), 2.0f);
    EXPECT_TRUE(Logged("GameManager: TimeScale needs a number, not \"fast\""));
}

TEST_F(GameManagerTest, ExtraKeepsTheLatestInstanceWhileItsSceneLives) {
    EXPECT_EQ(GameMangerExtra::instance(app), nullptr);
    GameMangerExtra& extra = Spawn("Extra").AddComponent<GameMangerExtra>();
    EXPECT_EQ(GameMangerExtra::instance(app), &extra);
    EXPECT_EQ(extra.Manager(), manager);
    app.CloseScene();
    // The latest instance does not outlive its scene; extra is gone by now, so only the lookup is
    // used.
    EXPECT_EQ(GameMangerExtra::instance(app), nullptr);
}

} // namespace
} // namespace citybus::test
