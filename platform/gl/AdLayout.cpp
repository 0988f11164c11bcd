#include "platform/gl/AdLayout.h"

#include <algorithm>

namespace citybus {

namespace {
constexpr float kMinCloseSize = 40.0f;  ///< px; big enough for a finger
constexpr float kCloseFraction = 0.07f; ///< of the ad's smaller side
constexpr float kMargin = 12.0f;        ///< px
} // namespace

glm::vec4 AdLayout::CloseButton(const AdOverlay& ad) {
    if (ad.kind == AdOverlay::Kind::Banner) return glm::vec4(0.0f);
    const float size = std::max(kMinCloseSize, std::min(ad.rect.z, ad.rect.w) * kCloseFraction);
    return {ad.rect.x + ad.rect.z - size - kMargin, ad.rect.y + kMargin, size, size};
}

glm::vec4 AdLayout::Badge(const AdOverlay& ad) {
    // Inside a banner the badge fills most of its height; on a full-screen ad it is a corner tag.
    // Inside a banner of any size: the inset and the badge shrink with the banner's height.
    const float inset = ad.kind == AdOverlay::Kind::Banner ? std::min(4.0f, ad.rect.w * 0.08f) : kMargin;
    const float height =
        ad.kind == AdOverlay::Kind::Banner ? std::max(ad.rect.w - 2.0f * inset, 0.0f) : 36.0f;
    return {ad.rect.x + inset, ad.rect.y + inset, height * 1.6f, height};
}

} // namespace citybus
