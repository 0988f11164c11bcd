#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace citybus {

/// A small texture made at run time, pixel by pixel (the fade overlay's 1×1 texture).
class Texture2D {
public:
    Texture2D(int width, int height)
        : m_width(width), m_height(height), m_pixels(width * height, glm::vec4(1.0f)) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetPixel(int x, int y, const glm::vec4& color) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[y * m_width + x] = color;
    }
    glm::vec4 GetPixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return glm::vec4(0.0f);
        return m_pixels[y * m_width + x];
    }
    /// Marks the pixels for upload; the renderer picks them up on its next frame.
    void Apply() { ++m_version; }
    unsigned Version() const { return m_version; }

private:
    int m_width;
    int m_height;
    std::vector<glm::vec4> m_pixels;
    unsigned m_version = 0;
};

} // namespace citybus
