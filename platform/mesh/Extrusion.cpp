/*
 * Extends a 2D outline along z into a closed solid centred on z = 0. AddExtrusion cleans the
 * outline, builds side walls with corner normals that are either shared or split, then closes the
 * ends with caps, joined to the walls by sloping bands when there is a bevel.
 */
#include "platform/mesh/Extrusion.h"

#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/Polygon.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace citybus {

namespace {

void AddCap(MeshBuilder& builder, const std::vector<glm::vec2>& ring, float z, bool front) {
    const glm::vec3 normal(0, 0, front ? 1.0f : -1.0f);
    std::vector<std::uint32_t> ids;
    for (const glm::vec2& p : ring)
        ids.push_back(builder.AddVertex({p, z}, normal));
    for (const auto& t : TriangulateOutline(ring)) {
        // The back cap faces −z, so its triangles are wound the other way round.
        if (front)
            builder.AddTriangle(ids[t[0]], ids[t[1]], ids[t[2]]);
        else
            builder.AddTriangle(ids[t[0]], ids[t[2]], ids[t[1]]);
    }
}

/// The band of flat quads joining two rings of the same outline (a bevel).
void AddBand(MeshBuilder& builder, const std::vector<glm::vec2>& back, float zBack,
             const std::vector<glm::vec2>& front, float zFront) {
    // Points are paired by index, so front needs a point for each one in back.
    const std::size_t n = back.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        builder.AddFlatQuad({back[i], zBack}, {back[j], zBack}, {front[j], zFront}, {front[i], zFront});
    }
}

} // namespace

void AddExtrusion(MeshBuilder& builder, const Extrusion& shape) {
    const std::vector<glm::vec2> ring = CleanOutline(shape.outline);
    // Fewer than three points enclose no area; the builder is left untouched.
    if (ring.size() < 3) return;
    const std::size_t n = ring.size();
    const float half = shape.depth * 0.5f;
    // The cap keeps part of the wall upright: depth 0.2 gives half 0.1 and a bevel of at most
    // 0.045, so the wall still runs from −0.055 to 0.055.
    const float bevel = std::min(shape.bevel, half * 0.45f);
    const float zb = -half + bevel, zf = half - bevel;

    // Side walls: each edge its own quad; a corner gentler than smoothAngle shares the average normal.
    std::vector<glm::vec2> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 e = ring[(i + 1) % n] - ring[i];
        // Points outwards for a counterclockwise outline: the edge (1, 0) gives (0, −1). A
        // zero-length edge has no normal, so neighbouring points must differ.
        edgeNormal[i] = glm::normalize(glm::vec2(e.y, -e.x));
    }
    const float smoothCos = std::cos(shape.smoothAngle * 0.0174532925f);
    auto cornerNormal = [&](std::size_t corner, std::size_t edge) {
        const std::size_t prev = (corner + n - 1) % n;
        const glm::vec2 a = edgeNormal[prev], b = edgeNormal[corner];
        // With smoothAngle 30 the threshold is 0.866: a 20° turn (0.940) is smoothed, a 45° turn
        // (0.707) stays sharp.
        if (shape.smoothAngle > 0.0f && glm::dot(a, b) >= smoothCos)
            return glm::vec3(glm::normalize(a + b), 0);
        return glm::vec3(edgeNormal[edge], 0);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // Both corners are asked for on behalf of edge i, so a sharp corner gets this wall's
        // normal here and the neighbour's in the next quad.
        const glm::vec3 ni = cornerNormal(i, i), nj = cornerNormal(j, i);
        const std::uint32_t a = builder.AddVertex({ring[i], zb}, ni),
                            b = builder.AddVertex({ring[j], zb}, nj);
        const std::uint32_t c = builder.AddVertex({ring[j], zf}, nj),
                            d = builder.AddVertex({ring[i], zf}, ni);
        builder.AddTriangle(a, b, c);
        builder.AddTriangle(a, c, d);
    }
    if (bevel > 0.0f) {
        // The caps shrink to the inset outline at full depth, while the walls stop short by the
        // bevel; the bands bridge the two.
        const std::vector<glm::vec2> inset = InsetOutline(ring, bevel);
        AddBand(builder, inset, -half, ring, zb);
        AddBand(builder, ring, zf, inset, half);
        AddCap(builder, inset, half, true);
        AddCap(builder, inset, -half, false);
    } else {
        AddCap(builder, ring, half, true);
        AddCap(builder, ring, -half, false);
    }
    builder.EndPart();
}

} // namespace citybus
