#include "platform/gl/AdLayout.h"

#include <algorithm>

namespace citybus {

namespace {
constexpr float kMinCloseSize = 40.0f;   ///< px; big enough for a finger
constexpr float kCloseFraction = 0.07f;  ///< of the ad's smaller side
constexpr float kMargin = 12.0f;         ///< px
constexpr float kBannerBadgeMax = 42.0f; ///< px; a top banner's full height, a tall banner's corner tag
} // namespace

glm::vec4 AdLayout::CloseButton(const AdOverlay& ad) {
    if (ad.kind == AdOverlay::Kind::Banner) return glm::vec4(0.0f);
    const float size = std::max(kMinCloseSize, std::min(ad.rect.z, ad.rect.w) * kCloseFraction);
    return {ad.rect.x + ad.rect.z - size - kMargin, ad.rect.y + kMargin, size, size};
}

glm::vec4 AdLayout::Badge(const AdOverlay& ad) {
    // Inside a strip banner the badge fills most of its height; on a tall banner or a full-screen ad it
    // is a corner tag. The inset and the badge shrink with a thin banner's height, and the badge never
    // runs wider than its banner.
    const bool banner = ad.kind == AdOverlay::Kind::Banner;
    const float inset = banner ? std::min(4.0f, ad.rect.w * 0.08f) : kMargin;
    float height = banner ? std::clamp(ad.rect.w - 2.0f * inset, 0.0f, kBannerBadgeMax) : 36.0f;
    if (banner) height = std::min(height, std::max(ad.rect.z - 2.0f * inset, 0.0f) / 1.6f);
    return {ad.rect.x + inset, ad.rect.y + inset, height * 1.6f, height};
}

} // namespace citybus
