/*
 * Collects vertices and triangles in model space, then darkens and packs them into a Mesh.
 * Positions and normals are transformed as they are added, so later transform changes do not move
 * them. Vertices fall into consecutive ranges, the parts, each with an axis-aligned box that the
 * occlusion bake tests against. Baking multiplies into the stored colours, so it belongs after all
 * shapes and grading and before `Take`, which empties the builder.
 */
#include "platform/mesh/MeshBuilder.h"

#include "platform/Assert.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace citybus {

namespace {

bool Inside(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
    return p.x > min.x && p.y > min.y && p.z > min.z && p.x < max.x && p.y < max.y && p.z < max.z;
}

bool Overlap(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
    return aMin.x <= bMax.x && aMin.y <= bMax.y && aMin.z <= bMax.z && bMin.x <= aMax.x && bMin.y <= aMax.y &&
           bMin.z <= aMax.z;
}

} // namespace

// The inverse transpose keeps normals perpendicular under uneven scaling, which needs an
// invertible linear part. A negative determinant means the transform mirrors, and `AddTriangle`
// then has to flip its winding.
void MeshBuilder::SetTransform(const glm::mat4& transform) {
    m_transform = transform;
    const glm::mat3 linear(transform);
    m_normalMatrix = glm::transpose(glm::inverse(linear));
    m_mirrored = glm::determinant(linear) < 0.0f;
}

void MeshBuilder::PushTransform(const glm::mat4& local) {
    m_stack.push_back(m_transform);
    // The new transform goes on the right, so it acts on a point first and the enclosing ones
    // after it.
    SetTransform(m_transform * local);
}

void MeshBuilder::PopTransform() {
    CITYBUS_ASSERT(!m_stack.empty(), "PopTransform without a PushTransform");
    SetTransform(m_stack.back());
    m_stack.pop_back();
}

std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal) {
    Vertex vertex;
    vertex.position = glm::vec3(m_transform * glm::vec4(position, 1.0f));
    const glm::vec3 n = m_normalMatrix * normal;
    const float length = glm::length(n);
    // A zero normal, as from a triangle without area, becomes straight up instead of NaN.
    vertex.normal = length > 0.0f ? n / length : glm::vec3(0, 1, 0);
    vertex.color = m_color;
    m_vertices.push_back(vertex);
    return static_cast<std::uint32_t>(m_vertices.size() - 1);
}

// Mirroring is read from the transform in force now, so add a triangle under the same transform as
// its vertices.
void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (m_mirrored) std::swap(b, c);
    m_indices.insert(m_indices.end(), {a, b, c});
}

void MeshBuilder::AddFlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    // The arguments may be evaluated in any order, so the three vertices can be stored in any
    // order, but each index still belongs to its own corner.
    AddTriangle(AddVertex(a, n), AddVertex(b, n), AddVertex(c, n));
}

void MeshBuilder::AddFlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& d) {
    // Newell's normal: right for a quad that is not quite planar.
    glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    const std::uint32_t ia = AddVertex(a, n), ib = AddVertex(b, n), ic = AddVertex(c, n),
                        id = AddVertex(d, n);
    AddTriangle(ia, ib, ic);
    AddTriangle(ia, ic, id);
}

// Goes through `AddVertex` and `AddTriangle`, so the transform, normals and mirroring are handled
// as for any shape. With 10 vertices already present, the mesh's index 2 becomes 12.
void MeshBuilder::Append(const Mesh& mesh, const glm::vec4& tint) {
    const std::uint32_t base = static_cast<std::uint32_t>(m_vertices.size());
    const glm::vec4 saved = m_color;
    for (const ModelVertex& v : mesh.vertices) {
        m_color = v.Color() * tint;
        AddVertex(v.position, v.Normal());
    }
    m_color = saved;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        AddTriangle(base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]);
    EndPart();
}

// Replaces the RGB and keeps alpha, so grading after a bake would wipe out the darkening. From 1 m
// to 3 m, a vertex at 2.5 m gets t = 0.75.
void MeshBuilder::GradeColors(std::size_t firstVertex, const glm::vec3& low, const glm::vec3& high,
                              float fromY, float toY) {
    // The floor avoids dividing by zero when both heights are equal.
    const float span = std::max(1e-4f, toY - fromY);
    for (std::size_t i = firstVertex; i < m_vertices.size(); ++i) {
        Vertex& v = m_vertices[i];
        const float t = std::clamp((v.position.y - fromY) / span, 0.0f, 1.0f);
        v.color = glm::vec4(glm::mix(low, high, t), v.color.a);
    }
}

void MeshBuilder::EndPart() {
    // With no new vertices there is no part, so calling this twice is harmless.
    if (m_partStart == m_vertices.size()) return;
    Part part;
    part.firstVertex = m_partStart;
    part.endVertex = m_vertices.size();
    part.min = part.max = m_vertices[m_partStart].position;
    for (std::size_t i = m_partStart; i < part.endVertex; ++i) {
        part.min = glm::min(part.min, m_vertices[i].position);
        part.max = glm::max(part.max, m_vertices[i].position);
    }
    m_parts.push_back(part);
    m_partStart = part.endVertex;
}

void MeshBuilder::BakeOcclusion(const OcclusionSettings& settings) {
    EndPart();
    // The probes below move at most half the contact distance along the normal and half downwards,
    // so boxes beyond this reach cannot contain them.
    const glm::vec3 reach(settings.contactDistance);
    std::vector<std::size_t> near;
    for (std::size_t p = 0; p < m_parts.size(); ++p) {
        const Part& part = m_parts[p];
        near.clear();
        if (settings.betweenParts)
            for (std::size_t q = 0; q < m_parts.size(); ++q)
                if (q != p && Overlap(part.min - reach, part.max + reach, m_parts[q].min, m_parts[q].max))
                    near.push_back(q);
        for (std::size_t i = part.firstVertex; i < part.endVertex; ++i) {
            Vertex& v = m_vertices[i];
            const float height = std::max(0.0f, v.position.y - settings.groundHeight);
            // With the defaults, a vertex on the ground keeps 0.55 of its light and one 1.2 m up
            // about 0.98. `groundFade` must not be zero.
            float light = 1.0f - settings.groundStrength * std::exp(-3.0f * height / settings.groundFade);
            light *= 1.0f - settings.undersideStrength * std::max(0.0f, -v.normal.y);
            // One probe along the normal and one just below it: a face that looks into, or
            // rests on, a neighbouring part sits in its shadow.
            const glm::vec3 ahead = v.position + v.normal * (settings.contactDistance * 0.5f);
            const glm::vec3 below = ahead - glm::vec3(0, settings.contactDistance * 0.5f, 0);
            int hits = 0;
            for (std::size_t q : near) {
                // The probe ahead weighs 2 and the lower one 1, added over neighbours and capped
                // at 3. Ahead alone, at strength 0.4, leaves 1 − 0.4 × 2/3 ≈ 0.73 of the light.
                if (Inside(ahead, m_parts[q].min, m_parts[q].max)) hits += 2;
                if (Inside(below, m_parts[q].min, m_parts[q].max)) hits += 1;
                if (hits >= 3) break;
            }
            light *= 1.0f - settings.contactStrength * static_cast<float>(std::min(hits, 3)) / 3.0f;
            v.color = glm::vec4(glm::vec3(v.color) * light, v.color.a);
        }
    }
}

Mesh MeshBuilder::Take(std::string name) {
    EndPart();
    Mesh out;
    out.name = std::move(name);
    out.vertices.reserve(m_vertices.size());
    for (const Vertex& v : m_vertices)
        out.vertices.emplace_back(v.position, v.normal, v.color);
    // A finished mesh is kept for the scene's life: the room its vectors grew into goes.
    out.indices = std::move(m_indices);
    out.indices.shrink_to_fit();
    m_vertices = {}; // a builder kept for later meshes starts small again
    m_indices = {};
    m_parts.clear();
    // Part ranges index the emptied vertex list, so they restart with it. Colour, transform and
    // stack carry over to the next mesh.
    m_partStart = 0;
    return out;
}

} // namespace citybus
