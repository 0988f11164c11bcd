#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/PrimitiveMesh.h"
#include "platform/render/Mesh.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace citybus {

/// A mesh on the GPU, drawn instanced: per-vertex position and normal (and, for a model, colour)
/// from its own buffers, per-instance model matrix and colour (MeshInstance) from a shared
/// instance buffer.
class GlMesh {
public:
    /// Attribute locations the mesh shaders declare.
    static constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2 /* 2..5 */, kColor = 6, kVertexColor = 7;

    /// A built-in shape: positions and normals, no colours of its own.
    explicit GlMesh(const PrimitiveMesh& mesh);
    /// A model's mesh, with its vertex colours.
    explicit GlMesh(const Mesh& mesh);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    /// Draws `count` instances read from `instances` starting at byte `offset`.
    void DrawInstanced(GLuint instances, std::size_t offset, std::size_t count) const;
    /// Bytes held on the GPU for the vertices and indices.
    std::size_t Bytes() const { return m_bytes; }

private:
    void Begin(const void* vertices, std::size_t vertexBytes);
    void End(const std::vector<std::uint32_t>& indices, std::size_t vertexCount);

    GLuint m_vao = 0;
    GLuint m_vertices = 0;
    GLuint m_indices = 0;
    GLsizei m_indexCount = 0;
    GLenum m_indexType = GL_UNSIGNED_SHORT;
    std::size_t m_bytes = 0;
};

} // namespace citybus
