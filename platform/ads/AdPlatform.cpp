/*
 * Makes the local ad network on the first request to an application's ad slot, then hands that
 * same object out as both SDK interfaces.
 */
#include "platform/ads/AdPlatform.h"

#include "platform/Application.h"
#include "platform/ads/LocalAdNetwork.h"

namespace citybus {

AdPlatform& AdPlatform::Of(Application& app) {
    AdPlatform& platform = app.Slot<AdPlatform>();
    if (!platform.m_network)
        platform.m_network = std::make_shared<LocalAdNetwork>(app.GetTime(), app.GetInput());
    return platform;
}

BannerAdSdk& AdPlatform::Banner() const { return *m_network; }
VideoAdSdk& AdPlatform::Video() const { return *m_network; }

} // namespace citybus
