/*
 * Plays the game from the menus to the result panels and checks what the player would see:
 * captions, cash, prompts, payouts and failure reasons. Some tests queue button presses themselves
 * and step frames before reading the screen. Others give an autopilot a plan, stop it with
 * `PlayUntil` at the moment of interest, inspect or disturb the scene, and hand the game back to
 * the same pilot with `Play`. The closing tests take each city and route pair through the whole
 * game, once at the default pace and once at a careful one.
 */
#include "menu/LinkNotice.h"
#include "menu/StoreManager.h"
#include "platform/TextFormat.h"
#include "platform/WebOpener.h"
#include "platform/ads/AdPlatform.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/widgets/Text.h"
#include "play/GameManager.h"
#include "play/Timer.h"
#include "scenes/WorldBuilder.h"
#include "tests/e2e/AutoplayHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace citybus::test {
namespace {

class Autoplay : public AutoplayHarness {
protected:
    /// Steps frames until `done` holds, at most `maxSeconds`; the autopilot acts before each.
    template <class Done> bool PlayUntil(Autopilot& pilot, float maxSeconds, Done done) {
        // The condition is checked before each frame and once more after the last. When it holds,
        // no further frame runs, so callers inspect exactly the state that satisfied it, before
        // the pilot can react. Unlike `Play`, this loop does not end when the pilot finishes.
        const int frames = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            pilot.BeforeFrame();
            app.Step(kFrame);
        }
        return done();
    }
    // This hides the base class's `Shown`, since C++ name lookup stops at the first class that
    // declares the name. Calls from these tests must therefore pass a C string; a `std::string`
    // would not compile.
    bool Shown(const char* path) {
        GameObject* object = app.GetScene().FindByPath(path);
        return object && object->IsActiveInHierarchy();
    }
    // The label must exist, because the object is dereferenced unchecked. Two characters are
    // skipped, the dollar sign and the space, so "$ 300" becomes "300" and then 300.
    int Amount(const std::string& label) {
        GameObject* object = app.GetScene().FindByPath(std::string(paths::kComplete) + "/" + label, true);
        const std::string text = object->GetComponent<Text>()->text; // "$ 300"
        return std::stoi(text.substr(2));
    }
    int Cash() { return app.GetPrefs().GetInt(keys::kTotalCash); }
    // A missing label gives a text naming its path instead of a null dereference, so a comparison
    // fails with a message that shows which path was wrong.
    std::string Label(const std::string& path) {
        GameObject* object = app.GetScene().FindByPath(path, true);
        const Text* text = object ? object->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no label at " + path + ">";
    }
};

// A new player's first minutes in the menus: the cash they start with, what the buy button does,
// and a rewarded video that pays only when watched to the end.
TEST_F(Autoplay, FirstLaunchShowsTheStartingCashTheBuyCaptionsAndPaysAWatchedVideoOnly) {
    app.Step(kFrame);
    EXPECT_EQ(Label(paths::kMenuCash), "10000") << "on the very first frame of a first launch";
    app.QueueButtonPress(paths::kConsentAccept);
    app.Step(kFrame);
    app.QueueButtonPress(paths::kPlay);
    // Polls for up to 240 frames, or 4 s, and goes on as soon as the store appears; the assertion
    // below catches a timeout.
    for (int i = 0; i < 60 * 4 && !Shown("Canvas/Store"); ++i)
        app.Step(kFrame);
    ASSERT_TRUE(Shown("Canvas/Store")) << State();
    const std::string caption = std::string(paths::kStoreBuy) + "/Caption";
    EXPECT_EQ(Label(caption), "SELECT") << "the bus a new player owns";
    app.QueueButtonPress(paths::kStoreNext);
    app.Step(kFrame);
    // The expected price comes from the loaded content, so changing the price there does not break
    // this test.
    EXPECT_EQ(Label(caption), "BUY " + FormatGeneral(content->content.buses[1].price));

    LocalAdNetwork& network = AdPlatform::Of(app).Network();
    // Looks for the video kind in particular, so another ad on screen at the same time does not
    // count.
    auto videoShown = [&] {
        for (const AdOverlay& ad : network.OnScreen())
            if (ad.kind == AdOverlay::Kind::Video) return true;
        return false;
    };
    // Presses the button, lets one frame bring up the video, plays it for the given time and
    // closes it. The last step gives the game a frame to act on the closing before the caller
    // reads the cash. With 1.0 the video plays for 60 frames.
    auto watch = [&](float seconds) {
        app.QueueButtonPress("Canvas/Store/FreeCash");
        app.Step(kFrame);
        EXPECT_TRUE(videoShown());
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            app.Step(kFrame);
        EXPECT_TRUE(network.CloseFullScreen());
        app.Step(kFrame);
    };
    for (int i = 0; i < 60 * 3; ++i) // the video SDK initialises
        app.Step(kFrame);
    watch(1.0f);
    EXPECT_EQ(Cash(), 10000) << "closed after a second: no reward";
    // The extra half second is 30 frames, so dropping a fraction of a frame in `watch` cannot end
    // the video early.
    watch(LocalAdNetwork::kVideoSeconds + 0.5f);
    EXPECT_EQ(Cash(), 10100) << "played to the end: 100";
    EXPECT_EQ(Label(paths::kStoreCash), "10100");

    // With no video to fill the request, the same press must leave the cash at 10100 and show a
    // message instead.
    network.SetVideoFill(false);
    app.QueueButtonPress("Canvas/Store/FreeCash");
    app.Step(kFrame);
    EXPECT_FALSE(videoShown());
    EXPECT_EQ(Cash(), 10100);
    EXPECT_EQ(Label("Canvas/Store/Dialogue/Message"), "No video to watch right now");
}

// Escape goes one screen back in the picker and the store, the continents show the one picked
// before, and while driving it pauses and resumes.
TEST_F(Autoplay, EscapeGoesBackThroughThePickerAndTheStoreAndPausesTheDrive) {
    // Two frames pass after the key press before callers look at the screen.
    auto escape = [&] {
        app.GetInput().PressBackKey();
        app.Step(kFrame);
        app.Step(kFrame);
    };
    app.Step(kFrame);
    app.QueueButtonPress(paths::kConsentAccept);
    app.Step(kFrame);
    app.QueueButtonPress(paths::kPlay);
    for (int i = 0; i < 60 * 4 && !Shown("Canvas/Store"); ++i)
        app.Step(kFrame);
    app.QueueButtonPress(paths::kStoreBuy); // the owned bus: on to the picker
    app.Step(kFrame);
    app.Step(kFrame);
    ASSERT_TRUE(Shown(paths::kPickerContinents)) << State();
    app.QueueButtonPress(paths::ContinentButton(2));
    app.Step(kFrame);
    app.Step(kFrame);
    ASSERT_TRUE(Shown(paths::kPickerCountries));
    // Three presses retrace the way in: countries to continents, continents to store, store to
    // menu. Continent 2 was picked above, so its mark must show and that of continent 1 must not.
    escape();
    EXPECT_TRUE(Shown(paths::kPickerContinents));
    EXPECT_TRUE(Shown("Canvas/LevelSelection/Continents/Mark2")) << "the continent picked before";
    EXPECT_FALSE(Shown("Canvas/LevelSelection/Continents/Mark1"));
    escape();
    EXPECT_TRUE(Shown("Canvas/Store"));
    escape();
    for (int i = 0; i < 60 * 4 && !Shown("Canvas/Menu"); ++i)
        app.Step(kFrame);
    EXPECT_TRUE(Shown("Canvas/Menu"));

    // Country and level are written straight into the preferences, so the drive can be loaded
    // without going through the picker again.
    app.GetPrefs().SetInt(keys::kSelectedCountry, 1);
    app.GetPrefs().SetInt(keys::kCurrentLevel, 1);
    app.LoadSceneAsync("GamePlay");
    // A fixed wait of 1200 frames, 20 s of game time, for the scene to load and the driving
    // controls to appear. No pilot takes part, so nothing drives the bus.
    for (int i = 0; i < 60 * 20; ++i)
        app.Step(kFrame);
    ASSERT_TRUE(Shown("GameCanvas/Driving/Controls")) << State();
    escape();
    EXPECT_TRUE(Shown("GameCanvas/Pause"));
    // Any scale below 0.001 counts as paused, so it need not be exactly zero. Resuming must
    // restore exactly 1.
    EXPECT_LT(app.GetTime().GetTimeScale(), 0.001f);
    escape();
    EXPECT_FALSE(Shown("GameCanvas/Pause"));
    EXPECT_EQ(app.GetTime().GetTimeScale(), 1.0f);
}

// The replacement launcher starts nothing and returns an error text, which puts the game on its
// failure path without needing a browser.
TEST_F(Autoplay, APageThatCannotBeOpenedShowsItsAddressOnScreen) {
    WebOpener::SetLauncher(app, [](const std::vector<std::string>&) { return std::string("no opener"); });
    app.Step(kFrame);
    app.QueueButtonPress(paths::kConsentAccept);
    app.Step(kFrame);
    app.QueueButtonPress("Canvas/Menu/RateUs");
    app.Step(kFrame);
    app.Step(kFrame);
    EXPECT_TRUE(Shown("Canvas/LinkNotice"));
    EXPECT_EQ(Label("Canvas/LinkNotice/Text"),
              "Could not open the page. Visit " + content->settings.web.storePage);
    // Waits half a second longer than the notice's display time, a margin of 30 frames, before
    // expecting it to be gone.
    for (int i = 0; i < static_cast<int>(60 * (LinkNotice::kSeconds + 0.5f)); ++i)
        app.Step(kFrame);
    EXPECT_FALSE(Shown("Canvas/LinkNotice"));
}

// Stops once passengers are seated and checks each one in the bus's own coordinates, so the limits
// hold wherever the bus stands and whichever way it faces. `player` is looked up anew on each
// check, and no frame runs after the successful one, so the pointer is still current below.
TEST_F(Autoplay, SeatedPassengersRideInsideTheBus) {
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
    PlayerController* player = nullptr;
    ASSERT_TRUE(PlayUntil(pilot, 600.0f, [&] {
        GameObject* bus = app.GetScene().FindWithTag("Player");
        player = bus ? bus->GetComponent<PlayerController>() : nullptr;
        return player && player->sitPessenger && !player->allPessengerList.empty();
    })) << State();
    const Transform& bus = player->GetTransform();
    for (const Ref<GameObject>& rider : player->allPessengerList) {
        ASSERT_TRUE(rider);
        // A rider's head tops out 1.9 m above the feet; the roof's underside is at about 3 m.
        const glm::vec3 feet = bus.InverseTransformPoint(rider->GetTransform().GetPosition());
        // The feet may be at most just under 1.1 m above the bus's origin: at 1.0 the head reaches
        // 2.9 and passes, at 1.2 it reaches 3.1 and fails.
        EXPECT_LT(feet.y + 1.9f, 3.0f) << rider->GetName() << " through the roof";
        EXPECT_LT(std::abs(feet.x), 1.3f) << rider->GetName() << " outside the bus";
    }
}

// Records the prompt line through a whole route, then checks that the expected steps occur in
// order. Other lines may come between them.
TEST_F(Autoplay, ThePromptLineSaysWhatToDoAtEveryStepOfTheRoute) {
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
    std::vector<std::string> seen;
    std::string distanceToStop;
    ASSERT_TRUE(PlayUntil(pilot, 900.0f, [&] {
        // Only the driving scene is sampled. Elsewhere `Label` could return its "no label" text,
        // which would end up in the list as if it were a prompt.
        if (app.GetScene().GetName() == "GamePlay") {
            const std::string line = Label("GameCanvas/Driving/Prompt/Text");
            // A line is added only when it differs from the one before, so a prompt shown for
            // hundreds of frames is one entry, while one that returns later is added again.
            if (!line.empty() && (seen.empty() || seen.back() != line)) seen.push_back(line);
            const std::string distance = Label("GameCanvas/Driving/Distance/Text");
            if (distanceToStop.empty() && distance.starts_with("Bus stop")) distanceToStop = distance;
        }
        return Shown(paths::kComplete);
    })) << State();
    // The catalogue counts from zero, so `cities[1].routes[0]` is city 2, route 1, the same route
    // as in the pilot's plan.
    const std::string to = content->content.catalogue.lists[1].cities[1].routes[0].to;
    // In this order, each at least once; the pilot's pace decides what else shows between them.
    const std::vector<std::string> steps = {"Your driver is getting on",
                                            "Starting the engine",
                                            "Drive to the bus stop",
                                            "Stop in the bay",
                                            "Slow down to stop",
                                            "Passengers boarding",
                                            "Drive to " + to,
                                            "Pay the toll",
                                            "Stop at " + to,
                                            "Slow down to stop",
                                            "Passengers getting off"};
    std::string all;
    for (const std::string& line : seen)
        all += line + " | ";
    // Each search starts at the previous match, not at the beginning. That is how the second "Slow
    // down to stop" has to come after "Stop at" the destination, and cannot be satisfied by the
    // one at the bus stop. Neighbouring steps differ, so one entry never serves two steps in a
    // row.
    auto at = seen.begin();
    for (const std::string& step : steps) {
        at = std::find(at, seen.end(), step);
        ASSERT_NE(at, seen.end()) << "\"" << step << "\" missing or out of order in: " << all;
    }
    // If no distance beginning with "Bus stop" was ever seen, the string is still empty and this
    // fails.
    EXPECT_TRUE(distanceToStop.ends_with(" m")) << distanceToStop;
}

TEST_F(Autoplay, FreshInstallationPaysFareComfortAndTimeBonusIntoTheMenuCash) {
    Autopilot pilot(app, *content, Autopilot::Plan{0, 2, 1, 1});
    // Stop the first time the success panel is up, and check its amounts against the payout rule.
    ASSERT_TRUE(PlayUntil(pilot, 900.0f, [&] { return Shown(paths::kComplete); })) << State();
    // These pointers belong to the driving scene, so they are used only before `Play` takes the
    // game back to the menu. The checks after that read the preferences and look the label up
    // afresh.
    auto* manager = app.GetScene().FindObjectOfType<GameManager>();
    auto* timer = app.GetScene().FindObjectOfType<Timer>();
    auto* bus = app.GetScene().FindWithTag("Player")->GetComponent<PlayerController>();
    const int fare = Amount("Fare");
    EXPECT_EQ(fare, content->content.catalogue.lists[1].cities[1].routes[0].fare)
        << "England, city 2, route 1";
    // Each part is rounded down on its own. A comfort of 90 gives 157.5, paid as 157, and 41.3 s
    // left gives 82.6, paid as 82.
    EXPECT_EQ(Amount("Comfort"), static_cast<int>(std::floor(bus->pessengerComfort * 1.75f)));
    EXPECT_EQ(Amount("TimeBonus"), static_cast<int>(std::floor(timer->RemainingTime * 2.0f)));
    // Some time must be left, or the bonus check above would pass with nothing but zeros.
    EXPECT_GT(timer->RemainingTime, 0.0f);
    const int payout = Amount("Total");
    // The total is the sum of the rounded parts: 157 and 82 add 239 to the fare, where rounding
    // their exact sum of 240.1 would add 240.
    EXPECT_EQ(payout, fare + Amount("Comfort") + Amount("TimeBonus"));
    EXPECT_EQ(manager->totalRevenueMoney, payout);

    // Home: the menu's cash label shows the start cash plus the payout less one toll.
    ASSERT_TRUE(Play(pilot, 60.0f)) << State();
    EXPECT_TRUE(pilot.PaidOut());
    // A payout of 500 would leave 10450.
    EXPECT_EQ(Cash(), 10000 + payout - 50);
    const std::string menuCash = app.GetScene().FindByPath(paths::kMenuCash)->GetComponent<Text>()->text;
    EXPECT_EQ(menuCash, FormatGeneral(static_cast<float>(10000 + payout - 50)));
    EXPECT_TRUE(app.IsQuitRequested());
}

TEST_F(Autoplay, CountdownRunningOutFailsAndARestartPlaysTheCityToAPayout) {
    Autopilot pilot(app, *content, Autopilot::Plan{0, 3, 2, 3});
    // Hands over once the route preference reads 2, the point from which the bus is to be left
    // standing.
    ASSERT_TRUE(PlayUntil(pilot, 600.0f, [&] { return app.GetPrefs().GetInt(keys::kRouteSelected) == 2; }))
        << State();
    // Park: the bus stands still after boarding until the countdown runs out.
    auto* timer = app.GetScene().FindObjectOfType<Timer>();
    // `BeforeFrame` is not called here, so the pilot gives no input while the clock runs down. The
    // bound of 24000 frames, 400 s, keeps a countdown that never ends from hanging the test.
    for (int i = 0; i < 60 * 400 && !Shown(paths::kFailed); ++i)
        app.Step(kFrame);
    ASSERT_TRUE(Shown(paths::kFailed)) << State();
    // Exactly zero: the countdown must stop there and not run into negative time.
    EXPECT_EQ(timer->RemainingTime, 0.0f);
    EXPECT_EQ(Label(std::string(paths::kFailed) + "/Reason"), "Time is up");
    // The same pilot carries on from the failure panel and has to restart the city by itself.
    ASSERT_TRUE(Play(pilot, 900.0f)) << State();
    EXPECT_TRUE(pilot.PaidOut()) << State() << pilot.Summary();
}

TEST_F(Autoplay, RammingUntilComfortIsGoneFailsAndARestartPlaysToAPayout) {
    Autopilot pilot(app, *content, Autopilot::Plan{0, 1, 3, 3});
    // Waits for the cut-scene to end as well, because the loop below writes the vehicle's input
    // itself.
    ASSERT_TRUE(PlayUntil(pilot, 600.0f, [&] {
        GameObject* bus = app.GetScene().FindWithTag("Player");
        return app.GetPrefs().GetInt(keys::kRouteSelected) == 2 && bus &&
               !bus->GetComponent<PlayerController>()->iSCutScene;
    })) << State();
    // A wall across the lane ahead; into it and back, again and again, until the passengers give
    // up: forward, then a fresh brake at a standstill for reverse and back out.
    GameObject* bus = app.GetScene().FindWithTag("Player");
    const Transform& at = bus->GetTransform();
    GameObject& wall =
        MakeBlock(app.GetScene(), "Wall", at.GetPosition() + at.Forward() * 30.0f + glm::vec3(0, 2, 0),
                  {14, 4, 2}, "building", true, nullptr);
    // Turned to the bus's heading, so the 14 m side lies across its path. Left along the world
    // axes, the wall could stand lengthwise to a bus on another heading.
    wall.GetTransform().SetRotation(at.GetRotation());
    auto* vehicle = bus->GetComponent<VehicleController>();
    bool forward = true;
    int goalFrames = 0;
    bool pressedLast = false;
    for (int i = 0; i < 60 * 600 && !Shown(paths::kFailed); ++i, ++goalFrames) {
        const bool inDrive = vehicle->GetDriveDirection() == 1;
        const float speed = vehicle->GetSpeedKmh() / 3.6f;
        // A forward run ends after 300 frames (5 s) and a reverse run after 200 (about 3.3 s). A
        // forward run also ends early when the bus is in drive but below 0.5 m/s, which means it
        // is stuck against the wall. The first 90 frames are exempt, or a bus just pulling away
        // would be taken for a stuck one.
        if (goalFrames > (forward ? 300 : 200) || (forward && inDrive && goalFrames > 90 && speed < 0.5f)) {
            forward = !forward;
            goalFrames = 0;
        }
        // Clears the previous frame's pedals, so that a frame without a press really releases
        // them.
        vehicle->input = {};
        vehicle->input.steer = 0.0f;
        // The pedal the gearbox points with moves the bus; the other brakes it, and pressed anew at
        // a standstill swaps the way.
        const bool rightWay = forward == inDrive;
        bool press = true;
        // Near standstill in the wrong direction the pedal alternates between released and
        // pressed, which makes each press a new one. When backing out at 5 m/s forward, the brake
        // is held; once the speed is under 0.3 m/s it is let go for one frame, then pressed again
        // to change direction.
        if (!rightWay && speed < 0.3f) press = !pressedLast;
        const bool useThrottle = forward;
        if (press) (useThrottle ? vehicle->input.throttle : vehicle->input.brake) = 1.0f;
        pressedLast = press;
        app.Step(kFrame);
    }
    ASSERT_TRUE(Shown(paths::kFailed)) << State();
    EXPECT_LE(bus->GetComponent<PlayerController>()->pessengerComfort, 0.0f);
    EXPECT_EQ(Label(std::string(paths::kFailed) + "/Reason"), "The passengers' comfort ran out");
    // The wall has to go before the pilot resumes, or it could block the lane on the restarted
    // drive.
    app.GetScene().Destroy(wall);
    ASSERT_TRUE(Play(pilot, 900.0f)) << State();
    EXPECT_TRUE(pilot.PaidOut()) << State() << pilot.Summary();
}

TEST_F(Autoplay, WithEnoughCashBusOneIsBoughtChosenAndDriven) {
    // Set before the first frame is stepped, so the pilot has the money when it reaches the store.
    app.GetPrefs().SetInt(keys::kTotalCash, 20000);
    Autopilot pilot(app, *content, Autopilot::Plan{1, 4, 3, 1});
    ASSERT_TRUE(Play(pilot, 900.0f)) << State();
    EXPECT_TRUE(pilot.PaidOut()) << State() << pilot.Summary();
    // After the purchase this preference is expected to hold 1, and the selected bus must be the
    // one just bought.
    EXPECT_EQ(app.GetPrefs().GetInt(keys::PlayerLockKey(1)), 1);
    EXPECT_EQ(app.GetPrefs().GetInt(keys::kSelectedPlayer), 1);
}

/// Every physical route: city n is reached through country n (1 to 4).
class EveryRoute : public AutoplayHarness, public ::testing::WithParamInterface<std::tuple<int, int>> {};

// `Play` returning true says only that the pilot finished; `PaidOut` is what tells a completed
// route from one given up.
TEST_P(EveryRoute, IsCompletedWithinItsTimeLimit) {
    const auto [city, route] = GetParam();
    Autopilot pilot(app, *content, Autopilot::Plan{0, city, route, 1});
    ASSERT_TRUE(Play(pilot, 900.0f)) << State();
    EXPECT_TRUE(pilot.PaidOut()) << State() << pilot.Summary();
}

// Fair limits: a careful first-time driver (the autopilot at about 30 km/h, slowing for every corner
// and stop, the cut-scenes included) finishes with about a quarter of the time left.
TEST_P(EveryRoute, AtACarefulPaceLeavesAboutAQuarterOfTheTime) {
    const auto [city, route] = GetParam();
    Autopilot::Plan plan{0, city, route, 1};
    plan.driving = Autopilot::CarefulPace();
    Autopilot pilot(app, *content, plan);
    // A negative value means the success panel has not been seen yet. The remaining time is taken
    // on the first frame the panel is up and then kept, because the pilot plays on past that
    // scene.
    float left = -1.0f;
    const int frames = static_cast<int>(900.0f / kFrame);
    for (int i = 0; i < frames && !pilot.Finished(); ++i) {
        pilot.BeforeFrame();
        app.Step(kFrame);
        GameObject* panel = app.GetScene().FindByPath(paths::kComplete);
        if (left < 0.0f && panel && panel->IsActiveInHierarchy())
            left = app.GetScene().FindObjectOfType<Timer>()->RemainingTime;
    }
    ASSERT_TRUE(pilot.PaidOut()) << State() << pilot.Summary();
    // Cities and routes are numbered from 1 and the layout is indexed from 0, so city 4, route 1
    // reads `startAreas[3].routes[0]`.
    const float limit = content->layout.startAreas[static_cast<std::size_t>(city - 1)]
                            .routes[static_cast<std::size_t>(route - 1)]
                            .timeLimit;
    // With a limit of 200 s and 50 s left the share is 0.25, inside the accepted 0.18 to 0.35. Had
    // no time been captured, the share would be negative and fail the lower bound.
    const float share = left / limit;
    std::printf("careful pace: city %d route %d: %.1f s of %.0f used, %.0f%% left\n", city, route,
                limit - left, limit, share * 100.0f);
    EXPECT_GE(share, 0.18f);
    EXPECT_LE(share, 0.35f);
}

// The end of `Range` is exclusive, so both numbers run from 1 to 4. That gives 16 pairs, and each
// of the two tests above runs once per pair.
INSTANTIATE_TEST_SUITE_P(Map, EveryRoute, ::testing::Combine(::testing::Range(1, 5), ::testing::Range(1, 5)));

} // namespace
} // namespace citybus::test
