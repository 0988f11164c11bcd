/*
 * Culls a draw list's instances against one view and appends the survivors to the caller's staging
 * array. Gather derives the clip planes once, then tests every instance of each batch it does not
 * skip and records where that batch's run begins and how long it is. Ranges are indices, so they
 * stay valid when the array grows.
 */
#include "platform/gl/VisibleInstances.h"

#include <array>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace citybus {

namespace {

/// The six planes of a clip volume (−w ≤ x, y, z ≤ w), each normalised, pointing inwards.
std::array<glm::vec4, 6> Planes(const glm::mat4& m) {
    // glm stores columns first, so a row is gathered across the four columns.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // −w ≤ x is the same as (row3 + row0) · p ≥ 0, and x ≤ w as (row3 − row0) · p ≥ 0; y and z
    // follow likewise.
    std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1,
                                    row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& plane : planes) {
        const float length = glm::length(glm::vec3(plane));
        // Unit normals make the plane test a distance comparable with a radius. A zero normal is
        // left alone to avoid dividing by zero.
        if (length > 0.0f) plane /= length;
    }
    return planes;
}

// Errs towards keeping: a ball outside near a corner can still pass all six tests.
bool Touches(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& plane : planes)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
    return true;
}

} // namespace

void VisibleInstances::Gather(const SceneDrawList& list, const glm::mat4& viewProjection, bool opaqueOnly,
                              std::vector<MeshInstance>& staging, const glm::vec3& eye, float drawDistance) {
    const auto planes = Planes(viewProjection);
    m_ranges.assign(list.Batches().size(), Range{});
    for (std::size_t b = 0; b < list.Batches().size(); ++b) {
        const DrawBatch& batch = list.Batches()[b];
        Range& range = m_ranges[b];
        range.first = staging.size();
        if (opaqueOnly && batch.transparent) continue;
        for (const MeshInstance& instance : batch.instances) {
            const glm::vec3 centre(instance.model[3]);
            const float radius = instance.BoundingRadius(batch.radius);
            if (drawDistance > 0.0f) {
                // With a distance of 100 and a radius of 5, a centre 104 away stays and one 106
                // away is dropped.
                if (glm::distance(centre, eye) - radius > drawDistance) continue;
                range.inReach = true;
            }
            if (Touches(planes, centre, radius)) staging.push_back(instance);
        }
        range.count = staging.size() - range.first;
    }
}

} // namespace citybus
