#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace citybus {

/// A widget's rectangle on the screen canvas: centred on the object's position, in canvas
/// pixels with the origin at the lower left.
class RectTransform : public ComponentOf<RectTransform> {
    CITYBUS_COMPONENT(RectTransform)
public:
    unsigned FramePhases() const override { return 0; } ///< scene data: no per-frame calls
    glm::vec2 size{100.0f, 100.0f};                     ///< px, before the object's scale

    /// Lower-left, upper-left, upper-right, lower-right, in canvas pixels.
    std::array<glm::vec3, 4> GetWorldCorners() const {
        const glm::vec3 centre = GetTransform().GetPosition();
        const glm::vec3 scale = GetTransform().LossyScale();
        const glm::vec3 half(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, 0.0f);
        return {glm::vec3(centre.x - half.x, centre.y - half.y, centre.z),
                glm::vec3(centre.x - half.x, centre.y + half.y, centre.z),
                glm::vec3(centre.x + half.x, centre.y + half.y, centre.z),
                glm::vec3(centre.x + half.x, centre.y - half.y, centre.z)};
    }
    bool Contains(const glm::vec2& point) const {
        const auto corners = GetWorldCorners();
        return point.x >= corners[0].x && point.x <= corners[2].x && point.y >= corners[0].y &&
               point.y <= corners[2].y;
    }
};

} // namespace citybus
