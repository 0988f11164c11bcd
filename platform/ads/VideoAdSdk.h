#pragma once

#include <functional>
#include <string>

namespace citybus {

/// The video-ad SDK: full-screen video ads at its default placement. Every operation may fail with
/// an AdSdkError.
class VideoAdSdk {
public:
    virtual ~VideoAdSdk() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsInitialized() = 0;
    /// A video can be shown now at the default placement.
    virtual bool IsReady() = 0;
    /// This device can play video ads.
    virtual bool IsSupported() = 0;
    /// Shows a video at the default placement; no result is reported back.
    virtual void Show() = 0;
    /// Shows a rewarded video; when it closes, `onClosed` learns whether it played to the end.
    /// False when no video could be shown (then `onClosed` is never called).
    virtual bool ShowRewarded(std::function<void(bool finished)> onClosed) = 0;
};

} // namespace citybus
