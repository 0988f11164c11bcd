#include "platform/gl/GlMesh.h"

#include "platform/gl/SceneDrawList.h"

namespace citybus {

namespace {
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
} // namespace

GlMesh::GlMesh(const PrimitiveMesh& mesh, bool instanced)
    : m_indexCount(static_cast<GLsizei>(mesh.indices.size())) {
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          Offset(offsetof(MeshVertex, normal)));
    if (instanced)
        for (GLuint location : {kModel, kModel + 1, kModel + 2, kModel + 3, kColor}) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertices);
    glDeleteBuffers(1, &m_indices);
}

void GlMesh::DrawInstanced(GLuint instances, std::size_t offset, std::size_t count) const {
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // GL 3.3 has no base instance: the per-instance attributes point at the batch instead.
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(offset + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(offset + offsetof(MeshInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

void GlMesh::Draw() const {
    glBindVertexArray(m_vao);
    glDrawElements(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

} // namespace citybus
