#pragma once

#include "platform/ads/BannerAdSdk.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace citybus {

class Application;

/// The one ad manager of the process, over the banner-and-interstitial SDK (two banner views,
/// three interstitials) and the video-ad SDK. It lives in the Application, so scene changes keep it.
/// It handles no failure itself: an SDK failure, or a call before the bootstrap made the ad objects,
/// passes to the caller. Scene components call it through `Wrapped`.
class ADSManager {
public:
    /// The single instance; the first use makes it and logs so.
    static ADSManager& Instance(Application& app);
    /// Runs a scene component's ad calls on the instance: a failure skips the rest of them and logs
    /// `prefix` followed by its message; the caller carries on.
    static void Wrapped(Application& app, std::string_view prefix,
                        const std::function<void(ADSManager&)>& calls);

    void Init_Interstitial(const std::string& ID_1, const std::string& ID_2, const std::string& ID_3,
                           const std::string& Video_ID);
    void Init_Banners(const std::string& banner_center_ID, const std::string& banner_right_ID);
    void RequestingBanners();
    void ShowTopBanner();
    void ShowRightBanner();
    void RequestAds();
    void HideRighrBanner();
    /// Hides the right banner too: the centre banner, once shown, stays.
    void HideCenterBanner();
    /// One full-screen ad: the first loaded interstitial, else the video path, which reloads all three.
    void ShowAds();
    /// A rewarded video when one is ready: `onClosed` then learns whether it played to the end.
    /// False when none could be shown (the video SDK is initialised for next time if it was not).
    bool ShowRewardedVideo(std::function<void(bool finished)> onClosed);

    // The ad objects, empty until the bootstrap; a later bootstrap replaces (and so releases) them.
    std::shared_ptr<InterstitialAd> interstitialAd_1;
    std::shared_ptr<InterstitialAd> interstitialAd_2;
    std::shared_ptr<InterstitialAd> interstitialAd_3;
    std::shared_ptr<BannerView> bannerView_center; ///< 320 × 50, top centre
    std::shared_ptr<BannerView> bannerView_right;  ///< 300 × 250, bottom left
    std::string full_ID_1;
    std::string full_ID_2;
    std::string full_ID_3;
    std::string Video_ADS_ID;

private:
    struct Holder;

    explicit ADSManager(Application& app) : m_app(&app) {}
    void LoadInterstitial(const std::shared_ptr<InterstitialAd>& ad, std::string_view name);

    Application* m_app;
    AdInitCallback m_initComplete; ///< made on the first initialisation and passed again after
};

} // namespace citybus
