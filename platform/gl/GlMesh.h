#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/PrimitiveMesh.h"

#include <cstddef>

namespace citybus {

/// A primitive on the GPU, drawn instanced: per-vertex position and normal from its own buffers,
/// per-instance model matrix and colour (MeshInstance) from a shared instance buffer.
class GlMesh {
public:
    /// Attribute locations the mesh shaders declare.
    static constexpr GLuint kPosition = 0, kNormal = 1, kModel = 2 /* 2..5 */, kColor = 6;

    /// Without instancing the mesh has only positions and normals (the sky).
    explicit GlMesh(const PrimitiveMesh& mesh, bool instanced = true);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    /// Draws `count` instances read from `instances` starting at byte `offset`.
    void DrawInstanced(GLuint instances, std::size_t offset, std::size_t count) const;
    void Draw() const;

private:
    GLuint m_vao = 0;
    GLuint m_vertices = 0;
    GLuint m_indices = 0;
    GLsizei m_indexCount = 0;
};

} // namespace citybus
