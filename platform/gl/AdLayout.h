#pragma once

#include "platform/ads/LocalAdNetwork.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace citybus {

/// Where the parts of an ad go on screen, shared by the painter and the pointer so the close
/// button is clicked where it is drawn. Rectangles are x, y, width, height in window pixels.
class AdLayout {
public:
    /// The close button of a full-screen ad, in its upper-right corner; banners have none.
    static glm::vec4 CloseButton(const AdOverlay& ad);
    /// The "AD" badge in the upper-left corner.
    static glm::vec4 Badge(const AdOverlay& ad);
    static bool Contains(const glm::vec4& rect, const glm::vec2& point) {
        return point.x >= rect.x && point.x <= rect.x + rect.z && point.y >= rect.y &&
               point.y <= rect.y + rect.w;
    }
};

} // namespace citybus
