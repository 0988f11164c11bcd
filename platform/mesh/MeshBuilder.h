#pragma once

#include "platform/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace citybus {

/// How much light the baked occlusion takes away (each 0..1 at full effect).
struct OcclusionSettings {
    float groundHeight = 0.0f;      ///< m, the model-space height of the ground it stands on
    float groundFade = 1.2f;        ///< m above the ground over which its darkening fades out
    float groundStrength = 0.45f;   ///< darkening of a vertex touching the ground
    float undersideStrength = 0.3f; ///< darkening of faces that look straight down
    float contactDistance = 0.2f;   ///< m; a face looking into another part within this darkens
    float contactStrength = 0.4f;   ///< darkening of a face pressed against another part
    bool betweenParts = true;       ///< off for big merged scenery, where only the ground counts
};

/// Gathers shapes into one vertex-coloured triangle list. Each shape is made in its own space,
/// placed by the current transform and painted in the current colour; each added shape closes a
/// part, whose bounds let the occlusion bake darken the faces that meet other parts.
class MeshBuilder {
public:
    void SetColor(const glm::vec3& rgb) { m_color = glm::vec4(rgb, 1.0f); }
    void SetColor(const glm::vec4& rgba) { m_color = rgba; }
    const glm::vec4& Color() const { return m_color; }

    /// Multiplies `local` onto the current transform until the matching `PopTransform`.
    void PushTransform(const glm::mat4& local);
    void PopTransform();
    const glm::mat4& Transform() const { return m_transform; }

    /// A vertex at `position` with `normal`, both in the current shape's space; returns its index.
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal);
    /// A triangle counter-clockwise seen from outside (turned round under a mirroring transform).
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// A flat triangle or quad with its own vertices and the normal its corners wind to.
    void AddFlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddFlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    /// Re-colours the vertices from `firstVertex` on by height: `low` at `fromY`, `high` at
    /// `toY` (m, model space), blended between — glass that catches the sky, a wall darker below.
    void GradeColors(std::size_t firstVertex, const glm::vec3& low, const glm::vec3& high, float fromY,
                     float toY);
    /// Copies a built mesh in at the current transform, its colours multiplied by `tint`.
    void Append(const Mesh& mesh, const glm::vec4& tint = glm::vec4(1.0f));

    /// Closes the part made since the last call (shape builders call it themselves).
    void EndPart();
    /// Darkens vertex colours where the model meets the ground and where parts meet each other.
    void BakeOcclusion(const OcclusionSettings& settings = {});

    std::size_t TriangleCount() const { return m_indices.size() / 3; }
    std::size_t VertexCount() const { return m_vertices.size(); }
    /// The mesh so far under `name`; the builder is left empty.
    Mesh Take(std::string name);

private:
    /// A vertex while the mesh is being made: full precision until `Take` packs it.
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec4 color{1.0f};
    };
    struct Part {
        std::size_t firstVertex = 0, endVertex = 0;
        glm::vec3 min{0.0f}, max{0.0f};
    };
    void SetTransform(const glm::mat4& transform);

    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<Part> m_parts;
    std::size_t m_partStart = 0;
    glm::vec4 m_color{1.0f};
    glm::mat4 m_transform{1.0f};
    glm::mat3 m_normalMatrix{1.0f};
    bool m_mirrored = false;
    std::vector<glm::mat4> m_stack;
};

} // namespace citybus
