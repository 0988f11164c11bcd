/*
 * Turns a 2D profile into a closed surface of revolution and feeds it to a MeshBuilder, one ring
 * of quads per profile segment. A cylinder is a two-point profile sent down the same path under a
 * pushed transform. Rings share no vertices, so the edges between them stay hard whatever the
 * shading around the axis.
 */
#include "platform/mesh/Lathe.h"

#include "platform/mesh/MeshBuilder.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace citybus {

namespace {

// Angle 0 points along +Z and a quarter turn along +X; the triangle winding in `AddLathe` relies
// on this direction.
glm::vec3 Around(const glm::vec2& p, float angle) {
    return {p.x * std::sin(angle), p.y, p.x * std::cos(angle)};
}

} // namespace

void AddLathe(MeshBuilder& builder, const Lathe& shape) {
    std::vector<glm::vec2> profile = shape.profile;
    if (profile.size() < 2) return;
    // Flat caps where an end stays off the axis, so the solid is closed.
    if (profile.front().x > 1e-5f) profile.insert(profile.begin(), glm::vec2(0.0f, profile.front().y));
    if (profile.back().x > 1e-5f) profile.push_back(glm::vec2(0.0f, profile.back().y));
    const int n = std::max(3, shape.segments);
    const float step = 6.28318531f / static_cast<float>(n);
    const float start = shape.startAngle * 0.0174532925f;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 p = profile[i], q = profile[i + 1];
        const glm::vec2 t = q - p;
        // A repeated point has no direction, and normalising a zero vector would give NaN normals.
        if (glm::length(t) < 1e-6f) continue;
        const glm::vec2 n2 = glm::normalize(glm::vec2(t.y, -t.x)); // outwards of a bottom-to-top profile
        for (int s = 0; s < n; ++s) {
            const float a0 = start + step * static_cast<float>(s), a1 = a0 + step;
            glm::vec3 normal0 = Around({n2.x, n2.y}, a0), normal1 = Around({n2.x, n2.y}, a1);
            if (!shape.smoothAround) normal0 = normal1 = Around({n2.x, n2.y}, (a0 + a1) * 0.5f);
            const glm::vec3 p0 = Around(p, a0), p1 = Around(p, a1), q0 = Around(q, a0), q1 = Around(q, a1);
            // At a pole the two corners coincide, so that half of the quad would have no area and
            // is left out.
            const bool pPole = p.x <= 1e-5f, qPole = q.x <= 1e-5f;
            if (pPole && qPole) break;
            const std::uint32_t ip0 = builder.AddVertex(p0, normal0), ip1 = builder.AddVertex(p1, normal1);
            const std::uint32_t iq0 = builder.AddVertex(q0, normal0), iq1 = builder.AddVertex(q1, normal1);
            if (!pPole) builder.AddTriangle(ip0, ip1, iq0);
            if (!qPole) builder.AddTriangle(ip1, iq1, iq0);
        }
    }
    builder.EndPart();
}

// Capping grows the profile to four points, so 8 segments give 8 + 16 + 8 = 32 triangles.
void AddCylinder(MeshBuilder& builder, const CylinderShape& shape) {
    glm::mat4 place = glm::translate(glm::mat4(1.0f), shape.center);
    // −90° about Z carries +Y onto +X; +90° about X carries it onto +Z.
    if (shape.axis == 0) place = glm::rotate(place, -1.57079633f, glm::vec3(0, 0, 1));
    if (shape.axis == 2) place = glm::rotate(place, 1.57079633f, glm::vec3(1, 0, 0));
    builder.PushTransform(place);
    const float h = shape.length * 0.5f;
    Lathe lathe;
    lathe.profile = {{shape.radius, -h}, {shape.radius, h}};
    lathe.segments = shape.segments;
    lathe.smoothAround = shape.smooth;
    AddLathe(builder, lathe);
    builder.PopTransform();
}

} // namespace citybus
