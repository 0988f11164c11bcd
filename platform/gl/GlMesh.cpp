/*
 * Puts a mesh's vertices and indices into GPU buffers once, then draws many copies of it from a
 * caller's instance buffer. Both constructors run Begin, describe their own vertex layout with
 * Attribute, then call End; the order matters, as Attribute and End write into the vertex array
 * that Begin leaves bound. DrawInstanced points the per-instance attributes at one batch and draws
 * it. All of this needs a current GL context, the destructor included.
 */
#include "platform/gl/GlMesh.h"

#include "platform/gl/SceneDrawList.h"

#include <limits>

namespace citybus {

namespace {
// GL takes a byte offset into the bound buffer through a pointer parameter, so the number is cast
// and not dereferenced here.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

/// One vertex attribute read from the bound buffer, `offset` bytes into each `stride`-byte vertex.
void Attribute(GLuint location, GLint count, GLenum type, bool normalized, std::size_t stride,
               std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, normalized ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), Offset(offset));
}
} // namespace

GlMesh::GlMesh(const PrimitiveMesh& mesh) {
    Begin(mesh.vertices.data(), mesh.vertices.size() * sizeof(MeshVertex));
    Attribute(kPosition, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, position));
    Attribute(kNormal, 3, GL_FLOAT, false, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    End(std::vector<std::uint32_t>(mesh.indices.begin(), mesh.indices.end()), mesh.vertices.size());
}

GlMesh::GlMesh(const Mesh& mesh) {
    Begin(mesh.vertices.data(), mesh.vertices.size() * sizeof(ModelVertex));
    Attribute(kPosition, 3, GL_FLOAT, false, sizeof(ModelVertex), offsetof(ModelVertex, position));
    // Packed as the mesh keeps them: the shader reads them back as 0..1 (colour) and -1..1 (normal).
    Attribute(kNormal, 3, GL_SHORT, true, sizeof(ModelVertex), offsetof(ModelVertex, packedNormal));
    Attribute(kVertexColor, 4, GL_UNSIGNED_BYTE, true, sizeof(ModelVertex),
              offsetof(ModelVertex, packedColor));
    End(mesh.indices, mesh.vertices.size());
}

// Leaves the vertex array and the vertex buffer bound: glVertexAttribPointer records whichever
// GL_ARRAY_BUFFER is bound when it is called.
void GlMesh::Begin(const void* vertices, std::size_t vertexBytes) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    m_bytes = vertexBytes;
}

void GlMesh::End(const std::vector<std::uint32_t>& indices, std::size_t vertexCount) {
    // A mat4 attribute fills four locations, one per column. Divisor 1 steps these once per
    // instance rather than per vertex; their pointers wait for DrawInstanced.
    for (GLuint location : {kModel, kModel + 1, kModel + 2, kModel + 3, kColor}) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    // This binding is stored in the vertex array, so DrawInstanced need not bind the indices
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    m_indexCount = static_cast<GLsizei>(indices.size());
    // Most meshes index fewer than 65536 vertices: half the index memory and bandwidth.
    if (vertexCount <= std::numeric_limits<std::uint16_t>::max()) {
        // 65535 vertices have 65534 as their highest index, which fits 16 bits; 65536 vertices
        // take the 32-bit branch.
        const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
        m_indexType = GL_UNSIGNED_SHORT;
        m_bytes += narrow.size() * sizeof(std::uint16_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(std::uint16_t)),
                     narrow.data(), GL_STATIC_DRAW);
    } else {
        m_indexType = GL_UNSIGNED_INT;
        m_bytes += indices.size() * sizeof(std::uint32_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertices);
    glDeleteBuffers(1, &m_indices);
}

void GlMesh::DrawInstanced(GLuint instances, std::size_t offset, std::size_t count) const {
    glBindVertexArray(m_vao);
    // Unlike the index buffer, this binding is not part of the vertex array, and the pointer calls
    // below read it. Column 2, for example, goes to location 4, 32 bytes into the matrix.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // GL 3.3 has no base instance: the per-instance attributes point at the batch instead.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(offset + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(offset + offsetof(MeshInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, m_indexType, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

} // namespace citybus
