#pragma once

#include "platform/gl/ProceduralTexture.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace citybus {

/// The sky's colour by the direction it is seen in: its texture's gradient from the horizon up,
/// read as the GPU would filter it (bilinear, clamped), times the tint; below the horizon the fog,
/// or without fog the horizon darkened like haze.
class SkyGradient {
public:
    /// An unknown texture name reads as white, as the texture cache draws it.
    SkyGradient(std::string_view texture, const glm::vec4& tint, bool fog, const glm::vec3& fogColor);

    /// Any length but zero.
    glm::vec3 Along(const glm::vec3& direction) const;

private:
    ProceduralTexture m_pixels;
    glm::vec3 m_tint;
    bool m_fog;
    glm::vec3 m_fogColor;
};

} // namespace citybus
