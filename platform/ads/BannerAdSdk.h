#pragma once

#include <functional>
#include <memory>
#include <string>

namespace citybus {

/// An ad request as the request builder makes it with no options: no keywords, extras or test devices.
struct AdRequest {};

/// A banner's size in screen pixels.
struct AdSize {
    int width = 0;
    int height = 0;

    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { TopCenter, BottomLeft };

/// What the SDK reports when its initialisation completes.
struct AdInitStatus {
    bool ready = false;
};
using AdInitCallback = std::function<void(const AdInitStatus&)>;

/// A banner view: loaded with a request, the ad arrives later; shown and hidden at its position.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

/// A full-screen interstitial: loaded with a request, shown once it is loaded.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

/// The banner-and-interstitial ad SDK. Every operation may fail with an AdSdkError. Releasing the
/// last handle of a view or an interstitial releases the ad (a released banner leaves the screen).
class BannerAdSdk {
public:
    virtual ~BannerAdSdk() = default;
    virtual void Initialize(AdInitCallback onComplete) = 0;
    virtual AdRequest BuildRequest() = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
};

} // namespace citybus
