/*
 * Builds a box as triangles in a MeshBuilder, either as six flat quads or with rounded edges and
 * corners. AddBox limits the radius and picks the path. The rounded path lays a grid over each
 * face, with lines placed by Stations, and pulls every grid point onto the rounded surface.
 */
#include "platform/mesh/BoxShape.h"

#include "platform/mesh/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <vector>

namespace citybus {

namespace {

/// The six faces as (normal axis, sign, first tangent, second tangent) with tangent × tangent = normal.
struct Face {
    int axis;
    float sign;
    int u, v;
};
// The tangent order makes u × v point outwards, which gives both paths their winding; swapping u
// and v would turn a face inside out.
constexpr Face kFaces[6] = {{0, 1, 1, 2},  {0, -1, 2, 1}, {1, 1, 2, 0},
                            {1, -1, 0, 2}, {2, 1, 0, 1},  {2, -1, 1, 0}};

void AddSharpBox(MeshBuilder& builder, const BoxShape& box) {
    const glm::vec3 h = box.size * 0.5f;
    for (const Face& f : kFaces) {
        glm::vec3 n(0.0f), du(0.0f), dv(0.0f);
        n[f.axis] = f.sign * h[f.axis];
        du[f.u] = h[f.u];
        dv[f.v] = h[f.v];
        const glm::vec3 c = box.center + n;
        builder.AddFlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv);
    }
    builder.EndPart();
}

/// Face coordinates along one axis: the rounded band at each end spaced so its facets turn
/// by equal angles, the flat middle in one span.
std::vector<float> Stations(float half, float radius, int segments) {
    std::vector<float> ends;
    // Half the length of the flat middle. With half 1, radius 0.2 and 2 segments, the stations are
    // −1, −0.883, −0.8, 0.8, 0.883 and 1, as tan 22.5° is 0.414.
    const float flat = half - radius;
    for (int k = segments; k >= 1; --k)
        ends.push_back(-(flat + radius * std::tan(0.785398163f * static_cast<float>(k) / segments)));
    std::vector<float> out = ends;
    out.push_back(-flat);
    out.push_back(flat);
    for (auto it = ends.rbegin(); it != ends.rend(); ++it)
        out.push_back(-*it);
    return out;
}

} // namespace

void AddBox(MeshBuilder& builder, const BoxShape& box) {
    const glm::vec3 h = box.size * 0.5f;
    // Staying under half the smallest side keeps the flat middle wider than zero, so its two
    // stations do not coincide.
    const float limit = std::min({h.x, h.y, h.z}) * 0.98f;
    const float r = std::min(box.radius, limit);
    if (r <= 1e-4f) {
        AddSharpBox(builder, box);
        return;
    }
    // With 0 segments the stations would end at the flat part and the rounded bands would be
    // missing.
    const int segments = std::max(1, box.segments);
    const std::vector<float> stations[3] = {Stations(h.x, r, segments), Stations(h.y, r, segments),
                                            Stations(h.z, r, segments)};
    const glm::vec3 inner = h - glm::vec3(r);
    for (const Face& f : kFaces) {
        const std::vector<float>& su = stations[f.u];
        const std::vector<float>& sv = stations[f.v];
        std::vector<std::uint32_t> grid;
        grid.reserve(su.size() * sv.size());
        for (float b : sv)
            for (float a : su) {
                glm::vec3 q(0.0f);
                q[f.axis] = f.sign * h[f.axis];
                q[f.u] = a;
                q[f.v] = b;
                // The nearest point of the inner box, from which the surface lies r away. For half
                // 1 and r 0.2, q = (1, 1, 0) has core (0.8, 0.8, 0) and normal (0.707, 0.707, 0),
                // so the vertex is (0.941, 0.941, 0). The difference cannot be zero, since q lies
                // r beyond the inner box along the face's axis.
                const glm::vec3 core = glm::clamp(q, -inner, inner);
                const glm::vec3 n = glm::normalize(q - core);
                grid.push_back(builder.AddVertex(box.center + core + n * r, n));
            }
        const std::size_t w = su.size();
        for (std::size_t j = 0; j + 1 < sv.size(); ++j)
            for (std::size_t i = 0; i + 1 < w; ++i) {
                // Corners run round the cell in u, then v, so both triangles face along the
                // outward normal.
                const std::uint32_t a = grid[j * w + i], b = grid[j * w + i + 1];
                const std::uint32_t c = grid[(j + 1) * w + i + 1], d = grid[(j + 1) * w + i];
                builder.AddTriangle(a, b, c);
                builder.AddTriangle(a, c, d);
            }
    }
    builder.EndPart();
}

} // namespace citybus
