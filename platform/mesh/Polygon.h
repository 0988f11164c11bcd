#pragma once

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace citybus {

/// Twice the signed area: positive for a counter-clockwise outline.
float SignedArea2(const std::vector<glm::vec2>& outline);

/// The outline counter-clockwise, without repeated or collinear corners.
std::vector<glm::vec2> CleanOutline(std::vector<glm::vec2> outline);

/// The outline moved inwards by `distance` (m), each corner along its bisector (mitred), for a
/// counter-clockwise outline.
std::vector<glm::vec2> InsetOutline(const std::vector<glm::vec2>& outline, float distance);

/// Triangles (corner indices, counter-clockwise) covering a simple counter-clockwise outline,
/// convex or not, by ear clipping.
std::vector<std::array<std::uint32_t, 3>> TriangulateOutline(const std::vector<glm::vec2>& outline);

} // namespace citybus
