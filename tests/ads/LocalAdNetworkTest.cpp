/*
 * Drives the local ad network through its banner, interstitial and video calls and reads the
 * outcome from OnScreen, the list of overlays now showing. An ad is created, loaded, given time to
 * fill and shown; the time comes from the GameTime that Wait advances, and the overlay rectangles
 * follow the size held by Input. Delays, fill and failures are switched on the network itself, so
 * a test decides when an ad arrives and which call throws.
 */
#include "platform/ads/LocalAdNetwork.h"
#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/ads/AdSdkError.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace citybus {
namespace {

class LocalAdNetworkTest : public ::testing::Test {
protected:
    // At this size a banner has its nominal 320 by 50 pixels; the expected rectangles below are
    // worked out from it.
    LocalAdNetworkTest() { screen.SetScreenSize(1280, 720); }
    /// Real time passes; the game clock may be frozen meanwhile.
    void Wait(float seconds) {
        // Time passes in frames of at most a quarter second, so Wait(0.6) makes frames of 0.25,
        // 0.25 and about 0.1. Multiples of 0.25 are exact in binary and end precisely on a delay.
        // Zero or less runs no frame.
        for (float left = seconds; left > 0.0f; left -= 0.25f)
            time.BeginFrame(std::min(left, 0.25f));
    }

    // The clock and the screen must stay declared above the network: members are built in this
    // order and destroyed in reverse, so both outlive the network that uses them.
    GameTime time;
    Input screen;
    LocalAdNetwork network{time, screen};
};

TEST_F(LocalAdNetworkTest, BannersShowAtTheirPositionsOnceFilled) {
    // The strings are unit ids, not places: the unit called right sits at the bottom left.
    auto center = network.CreateBannerView("center", AdSize::Banner(), AdPosition::TopCenter);
    auto right = network.CreateBannerView("right", AdSize::MediumRectangle(), AdPosition::BottomLeft);
    // Show may come before Load. The wish to be shown is kept, and the banner appears once its
    // load is filled.
    center->Show();
    right->Load(network.BuildRequest());
    right->Show();
    EXPECT_TRUE(network.OnScreen().empty()); // not loaded, or not filled yet
    center->Load(network.BuildRequest());
    Wait(LocalAdNetwork::kDefaultLoadDelay);
    const auto shown = network.OnScreen();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].unitId, "center");
    // Rectangles are x, y, width and height from the top left corner. The centred banner starts at
    // (1280 - 320) / 2 = 480, and the 250 high one at 720 - 250 = 470.
    EXPECT_EQ(shown[0].rect, glm::vec4(480, 0, 320, 50));
    EXPECT_EQ(shown[1].rect, glm::vec4(0, 470, 300, 250));
    right->Hide();
    EXPECT_EQ(network.OnScreen().size(), 1u);
    center.reset(); // released: off the screen
    EXPECT_TRUE(network.OnScreen().empty());
}

TEST_F(LocalAdNetworkTest, InterstitialLoadsAfterTheDelayInRealTimeAndShowsOnce) {
    network.SetLoadDelay(2.0f);
    // The game clock almost stands still: two real seconds are two millionths of a game second. A
    // delay counted in game time would not end within this test.
    time.SetTimeScale(0.000001f);
    auto ad = network.CreateInterstitial(std::string(LocalAdNetwork::kTestInterstitialUnitId));
    ad->Load(network.BuildRequest());
    // 1.75 s is one frame short of the delay; the next 0.25 s reaches 2 s exactly, and reaching it
    // is enough to load.
    Wait(1.75f);
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show(); // not loaded: nothing to show
    EXPECT_TRUE(network.OnScreen().empty());
    Wait(0.25f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    const auto shown = network.OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, AdOverlay::Kind::Interstitial);
    EXPECT_EQ(shown[0].rect, glm::vec4(0, 0, 1280, 720));
    EXPECT_TRUE(shown[0].test);
    EXPECT_FALSE(ad->IsLoaded()); // one ad per load
    // The result says whether there was anything to close, so a second call gives false.
    EXPECT_TRUE(network.CloseFullScreen());
    EXPECT_FALSE(network.CloseFullScreen());
}

TEST_F(LocalAdNetworkTest, FillCanBeWithheld) {
    // With no delay the load is settled inside Load, which is why the last one below is loaded
    // without any wait.
    network.SetLoadDelay(0.0f);
    network.SetFill(false);
    auto ad = network.CreateInterstitial("unit");
    ad->Load(network.BuildRequest());
    Wait(5.0f);
    EXPECT_FALSE(ad->IsLoaded());
    network.SetFill(true);
    ad->Load(network.BuildRequest());
    EXPECT_TRUE(ad->IsLoaded());

    // Being initialised and having a video to play are separate answers. Without fill the first is
    // true and the second false, and Show then does nothing instead of throwing.
    network.SetVideoFill(false);
    network.Initialize(std::string("game"));
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_FALSE(network.IsReady());
    network.Show();
    EXPECT_TRUE(network.OnScreen().empty());
}

TEST_F(LocalAdNetworkTest, ABannerShrinksWithASmallWindow) {
    // Half of 720 in height gives a scale of one half: 320 by 50 becomes 160 by 25, and the left
    // edge is (640 - 160) / 2 = 240.
    screen.SetScreenSize(640, 360);
    auto center = network.CreateBannerView("center", AdSize::Banner(), AdPosition::TopCenter);
    center->Load(network.BuildRequest());
    center->Show();
    Wait(LocalAdNetwork::kDefaultLoadDelay);
    ASSERT_EQ(network.OnScreen().size(), 1u);
    EXPECT_EQ(network.OnScreen()[0].rect, glm::vec4(240, 0, 160, 25)) << "half the window, half the banner";
}

// A rewarded video reports how it ended when it closes: played to the end, or cut short.
TEST_F(LocalAdNetworkTest, ARewardedVideoSaysWhetherItPlayedToTheEnd) {
    network.Initialize(std::string("game"));
    Wait(0.25f);
    std::vector<bool> ends;
    auto listen = [&](bool finished) { ends.push_back(finished); };
    ASSERT_TRUE(network.ShowRewarded(listen));
    // Closing after one second is before the end and reports false. The second video runs for
    // exactly its length, which already counts as finished.
    Wait(1.0f);
    EXPECT_TRUE(network.CloseFullScreen());
    ASSERT_TRUE(network.ShowRewarded(listen));
    Wait(LocalAdNetwork::kVideoSeconds);
    EXPECT_TRUE(network.CloseFullScreen());
    EXPECT_FALSE(network.CloseFullScreen()) << "nothing left to close, no second report";
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
    network.SetVideoFill(false);
    // A refused show returns false and does not call the listener, so the list keeps its two
    // entries.
    EXPECT_FALSE(network.ShowRewarded(listen));
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(LocalAdNetworkTest, VideoIsReadyOnceInitialised) {
    network.SetVideoInitDelay(1.0f);
    network.Initialize(std::string("game"));
    EXPECT_FALSE(network.IsInitialized());
    EXPECT_FALSE(network.IsReady());
    Wait(1.0f);
    EXPECT_TRUE(network.IsReady());
    EXPECT_TRUE(network.IsSupported());
    network.Show();
    ASSERT_EQ(network.OnScreen().size(), 1u);
    EXPECT_EQ(network.OnScreen()[0].kind, AdOverlay::Kind::Video);
    // For a video the overlay carries the game id given to Initialize in place of a unit id.
    EXPECT_EQ(network.OnScreen()[0].unitId, "game");
}

TEST_F(LocalAdNetworkTest, EveryOperationCanBeMadeToFail) {
    auto banner = network.CreateBannerView("b", AdSize::Banner(), AdPosition::TopCenter);
    auto interstitial = network.CreateInterstitial("i");
    const AdRequest request;
    // Initialize has two overloads: the callback one starts the ad service and the string one
    // starts video. The explicit types in the table choose between them, and each has its own
    // operation to fail.
    const std::pair<AdOperation, std::function<void()>> calls[] = {
        {AdOperation::Initialize, [&] { network.Initialize(AdInitCallback{}); }},
        {AdOperation::BuildRequest, [&] { network.BuildRequest(); }},
        {AdOperation::CreateBannerView,
         [&] { network.CreateBannerView("b", AdSize::Banner(), AdPosition::TopCenter); }},
        {AdOperation::LoadBanner, [&] { banner->Load(request); }},
        {AdOperation::ShowBanner, [&] { banner->Show(); }},
        {AdOperation::HideBanner, [&] { banner->Hide(); }},
        {AdOperation::CreateInterstitial, [&] { network.CreateInterstitial("i"); }},
        {AdOperation::LoadInterstitial, [&] { interstitial->Load(request); }},
        {AdOperation::IsInterstitialLoaded, [&] { (void)interstitial->IsLoaded(); }},
        {AdOperation::ShowInterstitial, [&] { interstitial->Show(); }},
        {AdOperation::VideoInitialize, [&] { network.Initialize(std::string("game")); }},
        {AdOperation::VideoIsInitialized, [&] { network.IsInitialized(); }},
        {AdOperation::VideoIsReady, [&] { network.IsReady(); }},
        {AdOperation::VideoIsSupported, [&] { network.IsSupported(); }},
        {AdOperation::VideoShow, [&] { network.Show(); }},
    };
    for (const auto& [operation, call] : calls) {
        SCOPED_TRACE(static_cast<int>(operation));
        // The call must work before the failure is set, so the exception that follows can come
        // from the injected failure alone.
        EXPECT_NO_THROW(call());
        network.FailOperation(operation, "refused");
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const AdSdkError& failure) {
            EXPECT_STREQ(failure.what(), "refused");
        }
        // Clearing here keeps a failure set for one row from reaching the next.
        network.ClearFailures();
    }
}

TEST_F(LocalAdNetworkTest, EmptyIdsAreRefusedWithAMessage) {
    EXPECT_THROW(network.CreateBannerView("", AdSize::Banner(), AdPosition::TopCenter), AdSdkError);
    EXPECT_THROW(network.CreateInterstitial(""), AdSdkError);
    EXPECT_THROW(network.Initialize(std::string()), AdSdkError);
    // A refused id must not be counted as an initialisation.
    EXPECT_EQ(network.VideoInitializeCount(), 0);
}

} // namespace
} // namespace citybus
