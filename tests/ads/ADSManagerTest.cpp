/*
 * Checks the ad manager against the local ad network: which units appear, in what order the
 * interstitial slots are used, when the video takes over, and how failures are reported. The
 * fixture makes loads immediate and starts from an empty scene. Most tests then call Bootstrap,
 * which fills in the unit ids and steps a frame so that the manager is set up, and judge the
 * outcome by what the network has on screen and what the app has logged.
 */
#include "ads/ADSManager.h"
#include "ads/ADS_Init.h"
#include "platform/ads/AdPlatform.h"
#include "platform/ads/LocalAdNetwork.h"
#include "tests/support/TestApp.h"

#include <stdexcept>

namespace citybus::test {
namespace {

constexpr std::string_view kVideoLine = " ADS Manager ==> Video Ad Showing..";

class ADSManagerTest : public TestApp {
protected:
    void SetUp() override {
        // With no delay a requested ad is ready at once, so the tests can show it without stepping
        // frames.
        Network().SetLoadDelay(0.0f);
        BuildEmpty();
    }
    LocalAdNetwork& Network() { return AdPlatform::Of(app).Network(); }
    ADSManager& Ads() { return ADSManager::Instance(app); }

    /// Adds a bootstrap with distinct unit ids and runs its start.
    ADS_Init& Bootstrap(bool testAds = false) {
        ADS_Init& bootstrap = Spawn("Ads").AddComponent<ADS_Init>();
        bootstrap.Int_ID_1 = "int-1";
        bootstrap.Int_ID_2 = "int-2";
        bootstrap.Int_ID_3 = "int-3";
        bootstrap.Center_Banner_ID = "banner-center";
        bootstrap.Right_banner_id = "banner-right";
        bootstrap.video_ads_id = "video-game";
        bootstrap.isTestAds = testAds;
        bootstrap.banner_test_id = std::string(LocalAdNetwork::kTestBannerUnitId);
        bootstrap.interstitial_test_id = std::string(LocalAdNetwork::kTestInterstitialUnitId);
        // The component's start runs in this frame and uses the ids, so they must all be set
        // before it.
        StepFrames(1);
        return bootstrap;
    }
    /// Unit ids on screen, banners first, then the full-screen ad.
    std::vector<std::string> Shown() {
        std::vector<std::string> units;
        for (const AdOverlay& ad : Network().OnScreen())
            units.push_back(ad.unitId);
        return units;
    }
    int VideoLines() { return app.GetLog().CountStartingWith(kVideoLine); }
};

TEST_F(ADSManagerTest, FirstUseCreatesTheInstanceOnce) {
    ADSManager& first = Ads();
    // Comparing addresses shows that a later lookup returns the same object; the log count shows
    // that it was created only once.
    EXPECT_EQ(&Ads(), &first);
    EXPECT_EQ(app.GetLog().CountStartingWith("Creating New Instance"), 1);
}

TEST_F(ADSManagerTest, BootstrapUsesUnitIdsOrTheTestUnits) {
    const std::string testBanner(LocalAdNetwork::kTestBannerUnitId);
    const std::string testInterstitial(LocalAdNetwork::kTestInterstitialUnitId);
    struct Case {
        bool testAds;
        std::vector<std::string> interstitials;
        std::vector<std::string> banners; // centre, then right
    };
    const Case cases[] = {
        {false, {"int-1", "int-2", "int-3"}, {"banner-center", "banner-right"}},
        {true, {testInterstitial, testInterstitial, testInterstitial}, {testBanner, testBanner}},
    };
    // Both cases share one app, so the second also checks that a new bootstrap replaces the ids
    // and banners of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testAds);
        Bootstrap(c.testAds);
        ADSManager& ads = Ads();
        EXPECT_EQ((std::vector<std::string>{ads.full_ID_1, ads.full_ID_2, ads.full_ID_3}), c.interstitials);
        EXPECT_EQ(ads.Video_ADS_ID, "video-game");
        EXPECT_EQ(Network().VideoGameId(), "video-game");
        EXPECT_EQ(Shown(), (std::vector<std::string>{c.banners[0]})); // the top banner
        ads.ShowRightBanner();
        EXPECT_EQ(Shown(), c.banners);
        ads.ShowAds();
        // The full-screen ad is listed after the banners, so it is the last entry. It has to be
        // closed below, or it would still be listed when the next case compares the whole screen.
        EXPECT_EQ(Shown().back(), c.interstitials[0]);
        Network().CloseFullScreen();
    }
    // The second bootstrap released the first one's banners.
    EXPECT_EQ(Network().OnScreen().size(), 2u);
}

TEST_F(ADSManagerTest, ShowAdsUsesTheSlotsUpInOrder) {
    Bootstrap();
    for (const char* slot : {"1", "2", "3"}) {
        SCOPED_TRACE(slot);
        Ads().ShowAds();
        EXPECT_EQ(Shown().back(), std::string("int-") + slot);
        EXPECT_TRUE(Logged(std::string(" ADS Manager ==> interstitialAd_") + slot + " Showing.."));
        // A true result confirms that a full-screen ad was really open, and closing it clears the
        // way for the next slot.
        EXPECT_TRUE(Network().CloseFullScreen());
    }
    // Shown slots are not reloaded until none is left.
    EXPECT_FALSE(Ads().interstitialAd_1->IsLoaded());
    EXPECT_FALSE(Ads().interstitialAd_2->IsLoaded());
    EXPECT_EQ(VideoLines(), 0);
}

TEST_F(ADSManagerTest, WithNoInterstitialLoadedShowAdsTakesTheVideoPathAndReloads) {
    struct Case {
        const char* name;
        // The video line is expected once whenever the video path is taken and a second time when
        // a video really shows. One initialisation comes from the set-up; a second is expected
        // only when the video was not ready at ShowAds.
        float videoInitDelay; // s; long: not initialised yet
        bool supported;
        bool videoShown;
        int videoLines;
        int initialisations;
    };
    const Case cases[] = {
        {"video not initialised", 1000.0f, true, false, 1, 2},
        {"video ready and supported", 0.0f, true, true, 2, 1},
        {"video ready, device unsupported", 0.0f, false, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own app, so the log and the initialisation count start from zero.
        Application fresh(ApplicationOptions{42, false, true});
        LocalAdNetwork& network = AdPlatform::Of(fresh).Network();
        network.SetLoadDelay(0.0f);
        // Without fill the requests below leave the slots created but unloaded, which forces
        // ShowAds onto the video path. Fill is turned on again before ShowAds so that its reload
        // can succeed.
        network.SetFill(false);
        network.SetVideoInitDelay(c.videoInitDelay);
        network.SetVideoSupported(c.supported);
        ADSManager& ads = ADSManager::Instance(fresh);
        ads.Init_Interstitial("int-1", "int-2", "int-3", "video-game");
        ads.RequestAds();
        network.SetFill(true);

        ads.ShowAds();
        const auto shown = network.OnScreen();
        // The empty check comes first because back() on an empty list is undefined; two of the
        // cases show no video.
        EXPECT_EQ(!shown.empty() && shown.back().kind == AdOverlay::Kind::Video, c.videoShown);
        EXPECT_EQ(fresh.GetLog().CountStartingWith(kVideoLine), c.videoLines);
        EXPECT_EQ(network.VideoInitializeCount(), c.initialisations);
        EXPECT_TRUE(ads.interstitialAd_1->IsLoaded()); // reloaded
        EXPECT_TRUE(ads.interstitialAd_3->IsLoaded());
    }
}

TEST_F(ADSManagerTest, HideCenterBannerHidesTheRightBanner) {
    Bootstrap();
    Ads().ShowRightBanner();
    Ads().HideCenterBanner();
    // The centre banner is expected to stay up: this call takes away the right one.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"banner-center"}));
}

TEST_F(ADSManagerTest, EveryAdCallBeforeTheBootstrapFailsWithAMessage) {
    using Call = void (ADSManager::*)();
    const std::pair<const char*, Call> calls[] = {
        {"RequestingBanners", &ADSManager::RequestingBanners},
        {"ShowTopBanner", &ADSManager::ShowTopBanner},
        {"ShowRightBanner", &ADSManager::ShowRightBanner},
        {"RequestAds", &ADSManager::RequestAds},
        {"HideRighrBanner", &ADSManager::HideRighrBanner},
        {"HideCenterBanner", &ADSManager::HideCenterBanner},
        {"ShowAds", &ADSManager::ShowAds},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            (Ads().*call)();
            // Reached only if the call did not throw; it records the failure and lets the loop go
            // on to the next call.
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& failure) {
            // rfind from position 0 can match only at the start, so the message must open with the
            // name of the method that failed.
            EXPECT_EQ(std::string(failure.what()).rfind(std::string(name) + ": ", 0), 0u) << failure.what();
        }
    }
    EXPECT_TRUE(Network().OnScreen().empty());
}

TEST_F(ADSManagerTest, AWrapperLogsItsPrefixAndTheMessageAndSkipsTheRest) {
    int after = 0;
    ADSManager::Wrapped(app, "Banner Main menu==>", [&](ADSManager& ads) {
        ads.ShowTopBanner();
        ++after;
    });
    // The throw ends the body before the increment, and Wrapped does not pass it on, or the test
    // would stop here.
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(Logged("Banner Main menu==>ShowTopBanner: bannerView_center does not exist yet; the ad "
                       "bootstrap has not run"));

    Bootstrap();
    // The right banner is put up first so that the skipped HideRighrBanner leaves a trace: both
    // banners must still be on screen at the end. The failure is set only after the bootstrap,
    // whose own banners have to load.
    Ads().ShowRightBanner();
    Network().FailOperation(AdOperation::LoadBanner, "banner refused");
    ADSManager::Wrapped(app, "Banner Main menu==>", [](ADSManager& ads) {
        ads.ShowTopBanner();
        ads.HideRighrBanner();
    });
    EXPECT_TRUE(Logged("Banner Main menu==>banner refused"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"banner-center", "banner-right"}));
}

TEST_F(ADSManagerTest, AFailingSdkAtBootstrapIsLoggedAndTheGameGoesOn) {
    // Set before the bootstrap so that creating the banner view fails; the interstitials must
    // still be created afterwards.
    Network().FailOperation(AdOperation::CreateBannerView, "no banners here");
    ADS_Init& bootstrap = Bootstrap();
    EXPECT_TRUE(Logged("ADS_Init ==> no banners here"));
    EXPECT_EQ(Ads().bannerView_center, nullptr);
    EXPECT_NE(Ads().interstitialAd_1, nullptr);
    StepFrames(2);
    // Clearing the failure does not bring the banner view back, so the later call by name still
    // reports it as missing, through the log and not as an exception.
    Network().ClearFailures();
    bootstrap.CallByName("ShowBanner_TOp");
    EXPECT_TRUE(
        Logged("ADS_Init ==> ShowTopBanner: bannerView_center does not exist yet; the ad bootstrap has "
               "not run"));
}

} // namespace
} // namespace citybus::test
