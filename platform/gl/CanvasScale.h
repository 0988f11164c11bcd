#pragma once

#include <algorithm>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace citybus {

/// Maps the 1280×720 reference canvas (origin lower left) onto a window of any size (origin upper
/// left). Rectangles stretch with the window so every widget stays on screen and lines up with
/// camera viewports given as screen fractions; text, corner radii and icons scale by the smaller
/// factor so they never distort.
class CanvasScale {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    CanvasScale() = default;
    CanvasScale(int windowWidth, int windowHeight)
        : m_width(static_cast<float>(std::max(windowWidth, 1))),
          m_height(static_cast<float>(std::max(windowHeight, 1))) {}

    float ScaleX() const { return m_width / kReferenceWidth; }
    float ScaleY() const { return m_height / kReferenceHeight; }
    /// For sizes that must not distort (text, radii).
    float Uniform() const { return std::min(ScaleX(), ScaleY()); }
    float WindowWidth() const { return m_width; }
    float WindowHeight() const { return m_height; }

    /// A canvas rectangle (min corner, max corner) as x, y, width, height in window pixels.
    glm::vec4 ToWindow(const glm::vec2& canvasMin, const glm::vec2& canvasMax) const {
        return {canvasMin.x * ScaleX(), m_height - canvasMax.y * ScaleY(),
                (canvasMax.x - canvasMin.x) * ScaleX(), (canvasMax.y - canvasMin.y) * ScaleY()};
    }
    glm::vec2 ToCanvas(const glm::vec2& windowPoint) const {
        return {windowPoint.x / ScaleX(), (m_height - windowPoint.y) / ScaleY()};
    }

private:
    float m_width = kReferenceWidth;
    float m_height = kReferenceHeight;
};

} // namespace citybus
