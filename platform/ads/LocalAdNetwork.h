#pragma once

#include "platform/ads/BannerAdSdk.h"
#include "platform/ads/VideoAdSdk.h"

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace citybus {

class GameTime;
class Input;

/// Every SDK operation, for making one fail.
enum class AdOperation {
    Initialize,
    BuildRequest,
    CreateBannerView,
    LoadBanner,
    ShowBanner,
    HideBanner,
    CreateInterstitial,
    LoadInterstitial,
    IsInterstitialLoaded,
    ShowInterstitial,
    VideoInitialize,
    VideoIsInitialized,
    VideoIsReady,
    VideoIsSupported,
    VideoShow,
};

/// One ad on the screen, for a renderer to draw.
struct AdOverlay {
    enum class Kind { Banner, Interstitial, Video };
    Kind kind = Kind::Banner;
    std::string unitId;   ///< the ad unit; for a video, the game id
    glm::vec4 rect{0.0f}; ///< x, y, width, height in screen pixels, origin upper left
    bool test = false;    ///< served for a published test unit: drawn with a test mark
};

/// Our own ad network behind both SDK interfaces. Ads are served locally: a load fills after a
/// configurable delay of real time (frozen game time does not hold ads back), the video ad is ready
/// once initialised, and what is shown is kept as a list of overlays until closed. Tests make any
/// operation fail and control fill.
class LocalAdNetwork final : public BannerAdSdk, public VideoAdSdk {
public:
    /// Our published test units; their ads carry a test mark.
    static constexpr std::string_view kTestBannerUnitId = "localads-test-banner-0000";
    static constexpr std::string_view kTestInterstitialUnitId = "localads-test-interstitial-0000";
    static constexpr float kDefaultLoadDelay = 1.0f; ///< s of real time from a load to its fill

    LocalAdNetwork(const GameTime& time, const Input& screen);

    void Initialize(AdInitCallback onComplete) override;
    AdRequest BuildRequest() override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;

    void Initialize(const std::string& gameId) override;
    bool IsInitialized() override;
    bool IsReady() override;
    bool IsSupported() override;
    void Show() override;
    bool ShowRewarded(std::function<void(bool finished)> onClosed) override;

    static constexpr float kVideoSeconds = 5.0f; ///< s of real time a video plays

    /// Visible banners that hold an ad, in creation order, then the full-screen ad on top.
    std::vector<AdOverlay> OnScreen() const;
    /// The close action of the full-screen ad; false when none is shown. A rewarded video closed
    /// after it has played its length reports itself finished, earlier it reports skipped.
    bool CloseFullScreen();

    const std::string& VideoGameId() const;
    int VideoInitializeCount() const;

    /// Every later call of the operation fails with `message` until the failures are cleared.
    void FailOperation(AdOperation operation, std::string message);
    void ClearFailures();
    void SetLoadDelay(float seconds);
    /// Whether banner and interstitial loads fill.
    void SetFill(bool fills);
    void SetVideoFill(bool fills);
    void SetVideoSupported(bool supported);
    /// s of real time from initialising the video SDK to its being initialised.
    void SetVideoInitDelay(float seconds);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace citybus
