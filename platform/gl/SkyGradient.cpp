/*
 * Samples a generated texture on the CPU to answer which colour lies along a view direction; the
 * constructor makes the pixels once and Along reads them without changing any state.
 */
#include "platform/gl/SkyGradient.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

SkyGradient::SkyGradient(std::string_view texture, const glm::vec4& tint, bool fog, const glm::vec3& fogColor)
    : m_pixels(ProceduralTexture::Make(texture)), m_tint(tint), m_fog(fog), m_fogColor(fogColor) {}

glm::vec3 SkyGradient::Along(const glm::vec3& direction) const {
    const glm::vec3 unit = glm::normalize(direction);
    // White stays in place when the texture has no pixels, so the tint alone then colours the sky.
    glm::vec3 sky(1.0f);
    if (m_pixels.width > 0 && m_pixels.height > 0) {
        // The middle column, linearly between the two nearest rows' centres, clamped at the ends.
        const float row = std::max(unit.y, 0.0f) * static_cast<float>(m_pixels.height) - 0.5f;
        // With 4 rows, unit.y = 0.5 gives row 1.5, an even mix of rows 1 and 2; at unit.y = 0 row
        // is −0.5 and both texel calls clamp to row 0.
        const float below = std::floor(row);
        const float weight = row - below;
        const auto texel = [&](float y) {
            const int clamped = std::clamp(static_cast<int>(y), 0, m_pixels.height - 1);
            const std::size_t at =
                (static_cast<std::size_t>(clamped) * static_cast<std::size_t>(m_pixels.width) +
                 static_cast<std::size_t>(m_pixels.width / 2)) *
                4;
            return glm::vec3(m_pixels.rgba[at], m_pixels.rgba[at + 1], m_pixels.rgba[at + 2]) / 255.0f;
        };
        sky = glm::mix(texel(below), texel(below + 1.0f), weight);
    }
    sky *= m_tint;
    if (unit.y >= 0.0f) return sky;
    // Below the horizon, past the end of the ground.
    return m_fog ? m_fogColor : sky * 0.85f;
}

} // namespace citybus
