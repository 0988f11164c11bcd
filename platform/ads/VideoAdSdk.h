#pragma once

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
};

} // namespace citybus
