/*
 * Measures a mesh's defects in one report and judges it as a closed solid or an open ground sheet.
 * `CheckMesh` first welds vertices into shared corners by position, then checks colours, and last
 * walks the triangles for normals, volume, upward area and edge pairing. Edges are paired on
 * welded corners, while normals are read from the mesh's own vertices, so split vertices at a hard
 * edge do not count as holes.
 */
#include "platform/mesh/MeshCheck.h"

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <map>
#include <tuple>
#include <unordered_map>

namespace citybus {

namespace {

using Key = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

// Rounds to the nearest grid cell of side `weld`, which must be above zero.
Key Quantise(const glm::vec3& p, float weld) {
    return {std::llround(p.x / weld), std::llround(p.y / weld), std::llround(p.z / weld)};
}

} // namespace

bool MeshReport::Solid() const {
    return triangles > 0 && badIndices == 0 && degenerate == 0 && openEdges == 0 && badNormals == 0 &&
           badColors == 0 && signedVolume > 0.0f;
}

// Open edges and volume are left out because a sheet has a rim and encloses nothing; the share
// stops just short of 1 to allow for rounding.
bool MeshReport::GroundSheet() const {
    return triangles > 0 && badIndices == 0 && degenerate == 0 && badNormals == 0 && badColors == 0 &&
           upwardShare > 0.999f;
}

std::string MeshReport::Describe() const {
    return std::to_string(triangles) + " triangles, " + std::to_string(badIndices) + " bad indices, " +
           std::to_string(degenerate) + " degenerate, " + std::to_string(openEdges) + " open edges, " +
           std::to_string(badNormals) + " bad normals, " + std::to_string(badColors) +
           " bad colours, volume " + std::to_string(signedVolume) + " m3, facing up " +
           std::to_string(upwardShare);
}

MeshReport CheckMesh(const Mesh& mesh, float weld) {
    MeshReport report;
    const auto& v = mesh.vertices;
    if (mesh.indices.size() % 3 != 0) ++report.badIndices;
    report.triangles = mesh.indices.size() / 3;

    // Corners within `weld` of each other are one, even across a cell boundary of the grid.
    std::map<Key, std::vector<std::uint32_t>> cells;
    std::vector<glm::vec3> cornerAt;
    std::vector<std::uint32_t> corner(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        const glm::vec3& p = v[i].position;
        const auto [cx, cy, cz] = Quantise(p, weld);
        // An index equal to the corner count means "not found yet"; it ends the searches below and
        // is also the index a new corner receives.
        std::uint32_t found = static_cast<std::uint32_t>(cornerAt.size());
        // Points less than one `weld` apart fall in the same or adjoining cells, so 27 cells are
        // enough. At 1e-4, x = 0.00014 lands in cell 1 and 0.00016 in cell 2, though they nearly
        // touch.
        for (std::int64_t dx = -1; dx <= 1 && found == cornerAt.size(); ++dx)
            for (std::int64_t dy = -1; dy <= 1 && found == cornerAt.size(); ++dy)
                for (std::int64_t dz = -1; dz <= 1 && found == cornerAt.size(); ++dz) {
                    auto cell = cells.find({cx + dx, cy + dy, cz + dz});
                    if (cell == cells.end()) continue;
                    for (std::uint32_t c : cell->second)
                        if (glm::length(cornerAt[c] - p) <= weld) {
                            found = c;
                            break;
                        }
                }
        if (found == cornerAt.size()) {
            cornerAt.push_back(p);
            cells[{cx, cy, cz}].push_back(found);
        }
        corner[i] = found;
    }
    for (const ModelVertex& vertex : v) {
        const glm::vec4 c = vertex.Color();
        bool ok = c.a > 0.0f;
        for (int k = 0; k < 4; ++k)
            ok = ok && std::isfinite(c[k]) && c[k] >= 0.0f && c[k] <= 1.0f;
        if (!ok) ++report.badColors;
    }

    // Directed edge counts: in a closed, consistently wound surface every edge is matched by one
    // running the other way.
    std::unordered_map<std::uint64_t, int> edges;
    // The order of the two corners is part of the key, so 1→2 and 2→1 are different edges.
    auto edgeKey = [](std::uint32_t a, std::uint32_t b) { return (std::uint64_t(a) << 32) | b; };
    float area = 0.0f, upArea = 0.0f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (i[0] >= v.size() || i[1] >= v.size() || i[2] >= v.size()) {
            // Counted once per triangle, however many of its three indices are out of range.
            ++report.badIndices;
            continue;
        }
        const glm::vec3 &a = v[i[0]].position, &b = v[i[1]].position, &c = v[i[2]].position;
        const glm::vec3 cross = glm::cross(b - a, c - a);
        const float twiceArea = glm::length(cross);
        const std::uint32_t k[3] = {corner[i[0]], corner[i[1]], corner[i[2]]};
        // Skipped triangles add no edges either, so their neighbours' edges may be reported as
        // open.
        if (twiceArea < 1e-7f || k[0] == k[1] || k[1] == k[2] || k[0] == k[2]) {
            ++report.degenerate;
            continue;
        }
        const glm::vec3 face = cross / twiceArea;
        for (std::uint32_t index : i) {
            const glm::vec3 n = v[index].Normal();
            // Counted per triangle corner, so one vertex shared by several triangles can be
            // counted several times.
            if (std::abs(glm::length(n) - 1.0f) > 1e-3f || glm::dot(n, face) <= 0.0f) ++report.badNormals;
        }
        // Signed volume of the tetrahedron from the origin to this face. Over a closed surface the
        // parts outside cancel, so the sum does not depend on where the origin lies.
        report.signedVolume += glm::dot(a, glm::cross(b, c)) / 6.0f;
        area += twiceArea;
        // Above 0.5 means tilted less than 60° from straight up. Both sums hold doubled areas, so
        // the factor cancels in the share.
        if (face.y > 0.5f) upArea += twiceArea;
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t from = k[e], to = k[(e + 1) % 3];
            const std::uint64_t back = edgeKey(to, from);
            auto found = edges.find(back);
            // An edge cancels one waiting in the opposite direction, otherwise it waits itself.
            // What remains is unmatched, and two edges running the same way count as two.
            if (found != edges.end() && found->second > 0) {
                if (--found->second == 0) edges.erase(found);
            } else {
                ++edges[edgeKey(from, to)];
            }
        }
    }
    for (const auto& [key, count] : edges)
        report.openEdges += static_cast<std::size_t>(count);
    report.upwardShare = area > 0.0f ? upArea / area : 0.0f;
    return report;
}

} // namespace citybus
