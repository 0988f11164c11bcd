/*
 * Simulates an ad network against the real-time clock: a load stores the moment its ad will
 * arrive, and later queries compare that moment with the current time, so no timer or update call
 * is needed. The network and its ads share one State, so failure, fill and delay settings also
 * govern later calls on ads created earlier. SDK operations look for an injected failure first,
 * before they change anything. OnScreen gathers the banners and the single full-screen ad, which
 * stays until CloseFullScreen removes it or another takes its place.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "platform/GameTime.h"
#include "platform/Input.h"
#include "platform/ads/AdSdkError.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

namespace citybus {

namespace {
constexpr float kReferenceWidth = 1280.0f; ///< px of the interface's reference canvas
constexpr float kReferenceHeight = 720.0f;
// Declared ahead because State keeps weak pointers to banners, while the banner's own methods need
// the complete State.
class LocalBanner;
} // namespace

// Owned jointly by the network and its ads, so an ad that outlives the network still has valid
// state. The clock and the input are plain pointers and must outlive them all.
struct LocalAdNetwork::State {
    const GameTime* time;
    const Input* screen;
    std::map<AdOperation, std::string> failures;
    float loadDelay = kDefaultLoadDelay;
    bool fills = true;
    std::vector<std::weak_ptr<const LocalBanner>> banners;
    // A single slot: showing another full-screen ad replaces the one in it.
    std::optional<AdOverlay> fullScreen;

    std::string videoGameId;
    std::optional<double> videoShownAt;    ///< s, when the shown video began
    std::function<void(bool)> videoClosed; ///< the rewarded video's listener
    // May lie in the future while the initialisation delay runs; empty until the first successful
    // initialisation call.
    std::optional<double> videoInitializedAt;
    float videoInitDelay = 0.0f;
    int videoInitializeCount = 0;
    bool videoFills = true;
    bool videoSupported = true;

    double Now() const { return time->GetRealtimeSinceStartup(); }
    bool VideoInitializedNow() const { return videoInitializedAt && Now() >= *videoInitializedAt; }
    void Check(AdOperation operation) const {
        auto it = failures.find(operation);
        if (it != failures.end()) throw AdSdkError(it->second);
    }
    // The arrival time for a load made now: at 10 s with a delay of 1 s it is 11 s. Empty when
    // fill is off, and then the ad needs another Load, as turning fill on does not revive an
    // earlier request.
    std::optional<double> FillTime() const {
        if (!fills) return std::nullopt;
        return Now() + static_cast<double>(loadDelay);
    }
    // Measured when the ad is shown and stored in its overlay, whereas a banner's rectangle is
    // worked out afresh on each query.
    glm::vec4 FullScreenRect() const {
        return {0.0f, 0.0f, static_cast<float>(screen->GetScreenWidth()),
                static_cast<float>(screen->GetScreenHeight())};
    }
};

namespace {

bool IsTestUnit(const std::string& unitId) {
    return unitId == LocalAdNetwork::kTestBannerUnitId || unitId == LocalAdNetwork::kTestInterstitialUnitId;
}

void RequireUnitId(const std::string& unitId, const char* operation) {
    if (unitId.empty()) throw AdSdkError(std::string(operation) + ": the ad unit id is empty");
}

// Visibility and fill are independent, so Show may come before the ad has arrived; the banner
// appears once both hold.
class LocalBanner final : public BannerView {
public:
    LocalBanner(std::shared_ptr<LocalAdNetwork::State> state, std::string unitId, AdSize size,
                AdPosition position)
        : m_state(std::move(state)), m_unitId(std::move(unitId)), m_size(size), m_position(position) {}

    void Load(const AdRequest&) override {
        m_state->Check(AdOperation::LoadBanner);
        // A reload keeps the ad already shown, or the fill already on its way.
        if (!m_filledAt) m_filledAt = m_state->FillTime();
    }
    void Show() override {
        m_state->Check(AdOperation::ShowBanner);
        m_visible = true;
    }
    void Hide() override {
        m_state->Check(AdOperation::HideBanner);
        m_visible = false;
    }

    // A 320x50 banner in a 640x720 window gets scale min(0.5, 1) = 0.5, so it measures 160x25. At
    // the top centre its x is (640 - 160) / 2 = 240; at the bottom left its y is 720 - 25 = 695,
    // since y grows downwards.
    std::optional<AdOverlay> Overlay() const {
        if (!m_visible || !m_filledAt || m_state->Now() < *m_filledAt) return std::nullopt;
        const Input& screen = *m_state->screen;
        // Sized in the interface's units: on a small window the banner shrinks with everything else,
        // so it never covers what the game shows below it.
        const float scale = std::min(static_cast<float>(screen.GetScreenWidth()) / kReferenceWidth,
                                     static_cast<float>(screen.GetScreenHeight()) / kReferenceHeight);
        const float width = static_cast<float>(m_size.width) * scale;
        const float height = static_cast<float>(m_size.height) * scale;
        const glm::vec4 rect =
            m_position == AdPosition::TopCenter
                ? glm::vec4((static_cast<float>(screen.GetScreenWidth()) - width) * 0.5f, 0.0f, width, height)
                : glm::vec4(0.0f, static_cast<float>(screen.GetScreenHeight()) - height, width, height);
        return AdOverlay{AdOverlay::Kind::Banner, m_unitId, rect, IsTestUnit(m_unitId)};
    }

private:
    std::shared_ptr<LocalAdNetwork::State> m_state;
    std::string m_unitId;
    AdSize m_size;
    AdPosition m_position;
    std::optional<double> m_filledAt;
    bool m_visible = false;
};

class LocalInterstitial final : public InterstitialAd {
public:
    LocalInterstitial(std::shared_ptr<LocalAdNetwork::State> state, std::string unitId)
        : m_state(std::move(state)), m_unitId(std::move(unitId)) {}

    void Load(const AdRequest&) override {
        m_state->Check(AdOperation::LoadInterstitial);
        // Repeated loads keep the first arrival time, so calling Load every frame does not
        // postpone the ad.
        if (!m_filledAt) m_filledAt = m_state->FillTime();
    }
    bool IsLoaded() const override {
        m_state->Check(AdOperation::IsInterstitialLoaded);
        return m_filledAt && m_state->Now() >= *m_filledAt;
    }
    void Show() override {
        m_state->Check(AdOperation::ShowInterstitial);
        // Not loaded yet: nothing to show, as with any network.
        if (!m_filledAt || m_state->Now() < *m_filledAt) return;
        m_state->fullScreen = AdOverlay{AdOverlay::Kind::Interstitial, m_unitId, m_state->FullScreenRect(),
                                        IsTestUnit(m_unitId)};
        // IsLoaded is false from here until another Load has filled.
        m_filledAt.reset(); // one ad per load
    }

private:
    std::shared_ptr<LocalAdNetwork::State> m_state;
    std::string m_unitId;
    std::optional<double> m_filledAt;
};

} // namespace

LocalAdNetwork::LocalAdNetwork(const GameTime& time, const Input& screen)
    : m_state(std::make_shared<State>()) {
    m_state->time = &time;
    m_state->screen = &screen;
}

// The callback runs before this returns, so the caller must already be prepared for it. An
// injected failure throws instead and the callback is not called.
void LocalAdNetwork::Initialize(AdInitCallback onComplete) {
    m_state->Check(AdOperation::Initialize);
    if (onComplete) onComplete(AdInitStatus{true});
}

AdRequest LocalAdNetwork::BuildRequest() {
    m_state->Check(AdOperation::BuildRequest);
    return AdRequest{};
}

std::shared_ptr<BannerView> LocalAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    m_state->Check(AdOperation::CreateBannerView);
    RequireUnitId(unitId, "create banner view");
    auto banner = std::make_shared<LocalBanner>(m_state, unitId, size, position);
    // The list holds weak pointers, so the caller's handle alone keeps a banner alive; entries of
    // released banners are swept out here to stop the list growing.
    std::erase_if(m_state->banners, [](const auto& weak) { return weak.expired(); });
    m_state->banners.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unitId) {
    m_state->Check(AdOperation::CreateInterstitial);
    RequireUnitId(unitId, "create interstitial");
    return std::make_shared<LocalInterstitial>(m_state, unitId);
}

// Further calls replace the game id and raise the count but keep the first ready time: with a
// delay of 2 s, calls at 10 s and 11 s both leave it at 12 s.
void LocalAdNetwork::Initialize(const std::string& gameId) {
    m_state->Check(AdOperation::VideoInitialize);
    if (gameId.empty()) throw AdSdkError("initialise video ads: the game id is empty");
    ++m_state->videoInitializeCount;
    m_state->videoGameId = gameId;
    if (!m_state->videoInitializedAt)
        m_state->videoInitializedAt = m_state->Now() + static_cast<double>(m_state->videoInitDelay);
}

bool LocalAdNetwork::IsInitialized() {
    m_state->Check(AdOperation::VideoIsInitialized);
    return m_state->VideoInitializedNow();
}

// The video fill switch is read at the moment of asking, while for banners and interstitials fill
// counts only when Load is called.
bool LocalAdNetwork::IsReady() {
    m_state->Check(AdOperation::VideoIsReady);
    return m_state->videoFills && m_state->VideoInitializedNow();
}

bool LocalAdNetwork::IsSupported() {
    m_state->Check(AdOperation::VideoIsSupported);
    return m_state->videoSupported;
}

// Returns quietly under the same condition that makes IsReady false.
void LocalAdNetwork::Show() {
    m_state->Check(AdOperation::VideoShow);
    if (!m_state->videoFills || !m_state->VideoInitializedNow()) return;
    m_state->fullScreen =
        AdOverlay{AdOverlay::Kind::Video, m_state->videoGameId, m_state->FullScreenRect(), false};
}

// Banners come out in creation order because new ones are appended and the sweep of expired ones
// preserves order. Locking keeps each banner alive while it is asked for its overlay.
std::vector<AdOverlay> LocalAdNetwork::OnScreen() const {
    std::vector<AdOverlay> shown;
    for (const auto& weak : m_state->banners)
        if (auto banner = weak.lock())
            if (auto overlay = banner->Overlay()) shown.push_back(std::move(*overlay));
    if (m_state->fullScreen) shown.push_back(*m_state->fullScreen);
    return shown;
}

// Records the start time and the listener for CloseFullScreen to use. On false, whatever was on
// screen stays as it was.
bool LocalAdNetwork::ShowRewarded(std::function<void(bool finished)> onClosed) {
    m_state->Check(AdOperation::VideoShow);
    if (!m_state->videoFills || !m_state->VideoInitializedNow()) return false;
    m_state->fullScreen =
        AdOverlay{AdOverlay::Kind::Video, m_state->videoGameId, m_state->FullScreenRect(), false};
    m_state->videoShownAt = m_state->Now();
    m_state->videoClosed = std::move(onClosed);
    return true;
}

bool LocalAdNetwork::CloseFullScreen() {
    const bool wasShown = m_state->fullScreen.has_value();
    m_state->fullScreen.reset();
    // Taken out first: the listener may show the next ad.
    std::function<void(bool)> listener = std::move(m_state->videoClosed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_state->videoClosed = nullptr;
    // A video shown at 20 s counts as finished when closed at 25 s or later, but not at 24 s. This
    // must be worked out before the start time is reset.
    const bool finished = m_state->videoShownAt && m_state->Now() - *m_state->videoShownAt >= kVideoSeconds;
    m_state->videoShownAt.reset();
    // Called after the resets, so they cannot wipe out an ad shown by the listener. The return
    // value still refers to the ad just closed.
    if (wasShown && listener) listener(finished);
    return wasShown;
}

const std::string& LocalAdNetwork::VideoGameId() const { return m_state->videoGameId; }
int LocalAdNetwork::VideoInitializeCount() const { return m_state->videoInitializeCount; }

// A second message for the same operation replaces the first. Being in the map is what makes an
// operation fail, so even an empty message does.
void LocalAdNetwork::FailOperation(AdOperation operation, std::string message) {
    m_state->failures[operation] = std::move(message);
}
void LocalAdNetwork::ClearFailures() { m_state->failures.clear(); }
// Negative delays become 0, which fills a load at once. Ads already on their way keep their
// arrival times.
void LocalAdNetwork::SetLoadDelay(float seconds) { m_state->loadDelay = std::max(seconds, 0.0f); }
void LocalAdNetwork::SetFill(bool fills) { m_state->fills = fills; }
void LocalAdNetwork::SetVideoFill(bool fills) { m_state->videoFills = fills; }
void LocalAdNetwork::SetVideoSupported(bool supported) { m_state->videoSupported = supported; }
void LocalAdNetwork::SetVideoInitDelay(float seconds) { m_state->videoInitDelay = std::max(seconds, 0.0f); }

} // namespace citybus
