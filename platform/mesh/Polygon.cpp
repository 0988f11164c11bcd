/*
 * Prepares flat outlines for meshing: measures their winding, tidies them, insets them and cuts
 * them into triangles. The steps build on one another, since insetting and triangulating both
 * expect the counter-clockwise order that `CleanOutline` produces, and insetting also needs
 * neighbouring corners to be distinct. All of them treat the last corner as joined to the first.
 */
#include "platform/mesh/Polygon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

namespace {

float Cross(const glm::vec2& a, const glm::vec2& b) { return a.x * b.y - a.y * b.x; }

// Points on the border count as inside, for a counter-clockwise triangle.
bool InTriangle(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

} // namespace

// Sums the cross products of neighbouring corners; the unit square gives 2, and an empty outline
// 0.
float SignedArea2(const std::vector<glm::vec2>& outline) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < outline.size(); ++i)
        sum += Cross(outline[i], outline[(i + 1) % outline.size()]);
    return sum;
}

std::vector<glm::vec2> CleanOutline(std::vector<glm::vec2> outline) {
    if (SignedArea2(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
    bool changed = true;
    while (changed && outline.size() > 3) {
        changed = false;
        for (std::size_t i = 0; i < outline.size() && outline.size() > 3; ++i) {
            const glm::vec2& prev = outline[(i + outline.size() - 1) % outline.size()];
            const glm::vec2& here = outline[i];
            const glm::vec2& next = outline[(i + 1) % outline.size()];
            // Dividing the cross product by this span gives the sine of the angle at `prev`, so
            // the collinearity test does not depend on the outline's size.
            const float span = glm::length(next - prev) * glm::length(here - prev);
            if (glm::length(here - prev) < 1e-4f ||
                std::abs(Cross(here - prev, next - here)) <= 1e-6f * span) {
                outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Erasing shifts the corners and invalidates the references, so the scan starts
                // again. It stops at three corners, even if those are collinear.
                break;
            }
        }
    }
    return outline;
}

std::vector<glm::vec2> InsetOutline(const std::vector<glm::vec2>& outline, float distance) {
    std::vector<glm::vec2> out;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = glm::normalize(outline[i] - outline[(i + n - 1) % n]);
        const glm::vec2 b = glm::normalize(outline[(i + 1) % n] - outline[i]);
        const glm::vec2 na(-a.y, a.x), nb(-b.y, b.x); // inwards of a counter-clockwise outline
        // Dividing by 1 + cos of the turn moves both edges by exactly `distance`: at a right angle
        // the corner (1, 0) of a unit square goes to (0.9, 0.1) for 0.1. The floor keeps sharp
        // corners from shooting far away.
        const float join = std::max(0.2f, 1.0f + glm::dot(na, nb));
        out.push_back(outline[i] + (na + nb) * (distance / join));
    }
    return out;
}

// A simple outline of n corners gives n − 2 triangles. The unit square first clips {3, 0, 1} and
// ends with {1, 2, 3}.
std::vector<std::array<std::uint32_t, 3>> TriangulateOutline(const std::vector<glm::vec2>& outline) {
    std::vector<std::array<std::uint32_t, 3>> out;
    std::vector<std::uint32_t> left(outline.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        left[i] = static_cast<std::uint32_t>(i);
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < outline.size() * outline.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i],
                                ic = left[(i + 1) % left.size()];
            const glm::vec2 &a = outline[ia], &b = outline[ib], &c = outline[ic];
            if (Cross(b - a, c - b) <= 1e-7f) continue; // reflex or flat: not an ear
            bool empty = true;
            // A remaining corner inside the candidate would be covered by it, so this ear has to
            // wait.
            for (std::uint32_t k : left)
                if (k != ia && k != ib && k != ic && InTriangle(outline[k], a, b, c)) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // not simple: leave the rest rather than loop
    }
    if (left.size() == 3) out.push_back({left[0], left[1], left[2]});
    return out;
}

} // namespace citybus
