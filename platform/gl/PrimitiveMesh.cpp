/*
 * Builds indexed triangle meshes, with a normal per vertex, for five basic shapes centred on the
 * origin. Build() picks the shape and generates it anew on each call; flat faces come from
 * AddQuad(), round ones from rings of points made by Around(). Triangles run counter-clockwise
 * seen from the side their normal points to, a rule each index list has to keep. BoundingRadius()
 * holds hand-written figures for the same shapes and must change with their sizes.
 */
#include "platform/gl/PrimitiveMesh.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace citybus {

namespace {

// Indices are 16 bits wide, so a mesh may hold at most 65536 vertices. The sphere uses (12 + 1) ×
// (20 + 1) = 273.
constexpr int kRoundSegments = 20; ///< around a cylinder or sphere
constexpr int kSphereRings = 12;

// `u` and `v` are half edges, so the quad is twice as long each way. Swapping them turns both the
// normal and the winding round.
void AddQuad(PrimitiveMesh& mesh, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v) {
    const glm::vec3 normal = glm::normalize(glm::cross(u, v));
    const auto base = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre - u - v, normal});
    mesh.vertices.push_back({centre + u - v, normal});
    mesh.vertices.push_back({centre + u + v, normal});
    mesh.vertices.push_back({centre - u + v, normal});
    for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
        mesh.indices.push_back(static_cast<std::uint16_t>(base + i));
}

PrimitiveMesh Box() {
    PrimitiveMesh mesh;
    const float h = 0.5f;
    // For each face, u × v is the outward normal.
    AddQuad(mesh, {h, 0, 0}, {0, 0, -h}, {0, h, 0});
    AddQuad(mesh, {-h, 0, 0}, {0, 0, h}, {0, h, 0});
    AddQuad(mesh, {0, h, 0}, {0, 0, h}, {h, 0, 0});
    AddQuad(mesh, {0, -h, 0}, {h, 0, 0}, {0, 0, h});
    AddQuad(mesh, {0, 0, h}, {h, 0, 0}, {0, h, 0});
    AddQuad(mesh, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});
    return mesh;
}

PrimitiveMesh Plane() {
    PrimitiveMesh mesh;
    // Spans 10×10 in the XZ plane, and u × v points to +Y, so it faces up.
    AddQuad(mesh, {0, 0, 0}, {0, 0, 5}, {5, 0, 0});
    return mesh;
}

PrimitiveMesh Quad() {
    PrimitiveMesh mesh;
    // A 1×1 square in the XY plane. The negative u makes it face -Z.
    AddQuad(mesh, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});
    return mesh;
}

glm::vec3 Around(int segment, float radius, float y) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(segment) / kRoundSegments;
    return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

PrimitiveMesh Cylinder() {
    PrimitiveMesh mesh;
    const float r = 0.5f;
    // The loop runs to 20 inclusive: the last column repeats the first position, so the final side
    // quad can use a + 2 and a + 3 like the others instead of running into the cap's vertices.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const glm::vec3 rim = Around(i, r, 0.0f);
        const glm::vec3 normal = glm::normalize(rim);
        mesh.vertices.push_back({rim + glm::vec3(0, -1, 0), normal});
        mesh.vertices.push_back({rim + glm::vec3(0, 1, 0), normal});
    }
    for (int i = 0; i < kRoundSegments; ++i) {
        const auto a = static_cast<std::uint16_t>(2 * i);
        // Angle grows from +X towards +Z, so the next column is a + 2.
        for (int offset : {0, 1, 3, 0, 3, 2})
            mesh.indices.push_back(static_cast<std::uint16_t>(a + offset));
    }
    // The caps have rim vertices of their own, because their normals point along Y while those of
    // the side point outwards.
    for (float y : {-1.0f, 1.0f}) {
        const glm::vec3 normal(0, y, 0);
        const auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
        mesh.vertices.push_back({{0, y, 0}, normal});
        for (int i = 0; i <= kRoundSegments; ++i)
            mesh.vertices.push_back({Around(i, r, y), normal});
        for (int i = 0; i < kRoundSegments; ++i) {
            const auto a = static_cast<std::uint16_t>(centre + 1 + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            // The top cap faces +Y: centre, next, this; the bottom the other way round.
            mesh.indices.insert(mesh.indices.end(), {centre, y > 0 ? b : a, y > 0 ? a : b});
        }
    }
    return mesh;
}

PrimitiveMesh Sphere() {
    PrimitiveMesh mesh;
    const float r = 0.5f;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / kSphereRings;
        for (int i = 0; i <= kRoundSegments; ++i) {
            const glm::vec3 around = Around(i, std::sin(polar), 0.0f);
            // Sine and cosine of the same angle make this a unit vector, so it serves as the
            // normal and, times the radius, as the position. Ring 0 is the bottom pole and ring 12
            // the top.
            const glm::vec3 normal(around.x, -std::cos(polar), around.z);
            mesh.vertices.push_back({normal * r, normal});
        }
    }
    const int columns = kRoundSegments + 1;
    for (int ring = 0; ring < kSphereRings; ++ring)
        for (int i = 0; i < kRoundSegments; ++i) {
            const auto a = static_cast<std::uint16_t>(ring * columns + i);
            const auto up = static_cast<std::uint16_t>(a + columns);
            // At the poles a whole ring shares one point, so one of the two triangles in each quad
            // there shrinks to practically nothing.
            mesh.indices.insert(mesh.indices.end(),
                                {a, up, static_cast<std::uint16_t>(up + 1), a,
                                 static_cast<std::uint16_t>(up + 1), static_cast<std::uint16_t>(a + 1)});
        }
    return mesh;
}

} // namespace

// Distance from the origin to the farthest vertex of the unscaled shape, rounded up so the sphere
// does not cut into it.
float PrimitiveMesh::BoundingRadius(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box: return 0.87f;      // half the cube's diagonal
    case PrimitiveType::Cylinder: return 1.12f; // to a rim of a cap
    // Half of 10×10 has a diagonal of √50, about 7.071.
    case PrimitiveType::Plane: return 7.08f;
    case PrimitiveType::Quad: return 0.71f;
    case PrimitiveType::Sphere: return 0.5f;
    }
    // Large enough for the box that Build() returns for a value outside the enum.
    return 1.0f;
}

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Box: return Box();
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    case PrimitiveType::Sphere: return Sphere();
    }
    return Box();
}

} // namespace citybus
