#pragma once

#include <algorithm>
#include <glm/vec3.hpp>

namespace citybus {

/// Interpolation with the fraction clamped to [0, 1].
inline glm::vec3 LerpClamped(const glm::vec3& a, const glm::vec3& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

inline float LerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

} // namespace citybus
