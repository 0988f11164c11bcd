#pragma once

#include "platform/ads/BannerAdSdk.h"
#include "platform/ads/VideoAdSdk.h"

#include <memory>

namespace citybus {

class Application;
class LocalAdNetwork;

/// The process's two ad SDKs, kept in the Application. Our local ad network serves both.
class AdPlatform {
public:
    static AdPlatform& Of(Application& app);

    BannerAdSdk& Banner() const;
    VideoAdSdk& Video() const;
    /// The network behind both SDKs: what is on screen, and the test controls.
    LocalAdNetwork& Network() const { return *m_network; }

private:
    std::shared_ptr<LocalAdNetwork> m_network;
};

} // namespace citybus
