/*
 * Drives two ad SDKs reached through AdPlatform, one for banners and interstitials and one for
 * video. The two Init methods create the ad objects; the load, show and hide methods then fetch
 * them through Need, which throws while an object is still null. Only Wrapped catches, so a direct
 * caller of any other method receives the exception. ShowAds joins the two SDKs: it tries the
 * interstitials in order and turns to video when none is loaded.
 */
#include "ads/ADSManager.h"

#include "platform/Application.h"
#include "platform/ads/AdPlatform.h"
#include "platform/ads/VideoAdSdk.h"

#include <array>
#include <exception>
#include <stdexcept>

namespace citybus {

namespace {

constexpr std::string_view kVideoShowing = " ADS Manager ==> Video Ad Showing..";

/// The ad object an operation needs; before the bootstrap there is none, and the operation fails.
template <class T> T& Need(const std::shared_ptr<T>& ad, std::string_view operation, std::string_view name) {
    if (!ad)
        throw std::runtime_error(std::string(operation) + ": " + std::string(name) +
                                 " does not exist yet; the ad bootstrap has not run");
    return *ad;
}

} // namespace

// Lets the application's slot exist before the manager does: the pointer starts null and Instance
// fills it on first use.
struct ADSManager::Holder {
    std::unique_ptr<ADSManager> manager;
};

ADSManager& ADSManager::Instance(Application& app) {
    Holder& holder = app.Slot<Holder>();
    if (!holder.manager) {
        // The constructor is private, so std::make_unique could not reach it; a member function
        // can call new directly.
        holder.manager.reset(new ADSManager(app));
        app.GetLog().Info("Creating New Instance");
    }
    return *holder.manager;
}

void ADSManager::Wrapped(Application& app, std::string_view prefix,
                         const std::function<void(ADSManager&)>& calls) {
    // Instance is called inside the try, so a failure while making the manager is logged as well.
    // Exceptions not derived from std::exception still pass to the caller.
    try {
        calls(Instance(app));
    } catch (const std::exception& failure) {
        app.GetLog().Warning(std::string(prefix) + failure.what());
    }
}

void ADSManager::Init_Interstitial(const std::string& ID_1, const std::string& ID_2, const std::string& ID_3,
                                   const std::string& Video_ID) {
    AdPlatform& ads = AdPlatform::Of(*m_app);
    // The completion status is of no use to the game.
    if (!m_initComplete) m_initComplete = [](const AdInitStatus&) {};
    ads.Banner().Initialize(m_initComplete);
    interstitialAd_1 = ads.Banner().CreateInterstitial(ID_1);
    interstitialAd_2 = ads.Banner().CreateInterstitial(ID_2);
    interstitialAd_3 = ads.Banner().CreateInterstitial(ID_3);
    full_ID_1 = ID_1;
    full_ID_2 = ID_2;
    full_ID_3 = ID_3;
    // Kept because ShowAds and ShowRewardedVideo initialise the video SDK with it when they find
    // it not initialised.
    Video_ADS_ID = Video_ID;
    ads.Video().Initialize(Video_ID);
}

void ADSManager::Init_Banners(const std::string& banner_center_ID, const std::string& banner_right_ID) {
    BannerAdSdk& sdk = AdPlatform::Of(*m_app).Banner();
    bannerView_center = sdk.CreateBannerView(banner_center_ID, AdSize::Banner(), AdPosition::TopCenter);
    bannerView_right =
        sdk.CreateBannerView(banner_right_ID, AdSize::MediumRectangle(), AdPosition::BottomLeft);
}

void ADSManager::RequestingBanners() {
    BannerAdSdk& sdk = AdPlatform::Of(*m_app).Banner();
    Need(bannerView_center, "RequestingBanners", "bannerView_center").Load(sdk.BuildRequest());
    Need(bannerView_right, "RequestingBanners", "bannerView_right").Load(sdk.BuildRequest());
}

void ADSManager::ShowTopBanner() {
    BannerView& view = Need(bannerView_center, "ShowTopBanner", "bannerView_center");
    view.Load(AdPlatform::Of(*m_app).Banner().BuildRequest());
    view.Show();
}

void ADSManager::ShowRightBanner() {
    BannerView& view = Need(bannerView_right, "ShowRightBanner", "bannerView_right");
    view.Load(AdPlatform::Of(*m_app).Banner().BuildRequest());
    view.Show();
}

void ADSManager::RequestAds() {
    // The first load that throws ends the sequence: with interstitialAd_2 null, the first ad is
    // requested and the third is not.
    LoadInterstitial(interstitialAd_1, "interstitialAd_1");
    LoadInterstitial(interstitialAd_2, "interstitialAd_2");
    LoadInterstitial(interstitialAd_3, "interstitialAd_3");
}

void ADSManager::LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad, std::string_view name) {
    Need(ad, "RequestAds", name).Load(AdPlatform::Of(*m_app).Banner().BuildRequest());
}

void ADSManager::HideRighrBanner() { Need(bannerView_right, "HideRighrBanner", "bannerView_right").Hide(); }

void ADSManager::HideCenterBanner() { Need(bannerView_right, "HideCenterBanner", "bannerView_right").Hide(); }

void ADSManager::ShowAds() {
    Logger& log = m_app->GetLog();
    const std::array<std::pair<const std::shared_ptr<InterstitialAd>*, std::string_view>, 3> slots{{
        {&interstitialAd_1, "interstitialAd_1"},
        {&interstitialAd_2, "interstitialAd_2"},
        {&interstitialAd_3, "interstitialAd_3"},
    }};
    // Slots are used up in order; a shown one is reloaded only when none is left.
    for (const auto& [ad, name] : slots) {
        // Each slot is checked only when the loop reaches it. A null second slot goes unnoticed
        // while the first is loaded, but throws once the first is not.
        InterstitialAd& interstitial = Need(*ad, "ShowAds", name);
        if (interstitial.IsLoaded()) {
            interstitial.Show();
            log.Info(" ADS Manager ==> " + std::string(name) + " Showing..");
            return;
        }
    }
    VideoAdSdk& video = AdPlatform::Of(*m_app).Video();
    if (!video.IsInitialized()) {
        video.Initialize(Video_ADS_ID);
    } else if (video.IsReady() && video.IsSupported()) {
        video.Show();
        log.Info(kVideoShowing);
    }
    log.Info(kVideoShowing);
    RequestAds();
}

bool ADSManager::ShowRewardedVideo(std::function<void(bool finished)> onClosed) {
    // Both early returns drop onClosed without calling it, so a caller must act on a false result
    // and not wait for the callback. A call that has to initialise the SDK returns false at once.
    VideoAdSdk& video = AdPlatform::Of(*m_app).Video();
    if (!video.IsInitialized()) {
        video.Initialize(Video_ADS_ID);
        return false;
    }
    if (!video.IsReady() || !video.IsSupported()) return false;
    const bool shown = video.ShowRewarded(std::move(onClosed));
    if (shown) m_app->GetLog().Info(kVideoShowing);
    return shown;
}

} // namespace citybus
