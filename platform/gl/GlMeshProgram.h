#pragma once

#include "platform/gl/GlProgram.h"

#include <glm/mat4x4.hpp>
#include <string>

namespace citybus {

class SceneDrawList;
struct SceneView;

/// One variant of the mesh shader (textured, plain colour or a model's vertex colours, with or
/// without shadows) and the uniforms it reads.
class GlMeshProgram {
public:
    bool Build(bool textured, bool shadows, bool vertexColor, std::string& error);
    /// Uses the program and sets what stays the same for a whole view; `veil` (alpha 0: none) is a
    /// colour mixed into every pixel by its alpha, a backdrop the 2D layer would lay over the view.
    void BeginView(const SceneDrawList& list, const SceneView& view, const glm::mat4& shadowMatrix,
                   const glm::vec4& veil) const;
    /// Uses the program for meshes whose vertex colours are already what the screen shows (the
    /// sky): no light, no fog, `viewProjection` in place of the view's.
    void BeginUnlit(const glm::mat4& viewProjection, const glm::vec4& veil) const;
    /// m per texture repeat; textured variants only.
    void SetTileMetres(float metres) const;
    void Use() const { m_program.Use(); }

private:
    GlProgram m_program;
    GLint m_viewProjection = -1, m_eye = -1, m_viewDirection = -1, m_sunDirection = -1, m_sunColor = -1,
          m_ambient = -1, m_fog = -1, m_fogColor = -1, m_fogRange = -1, m_tileMetres = -1, m_texture = -1,
          m_shadowMatrix = -1, m_shadowMap = -1, m_veil = -1;
};

} // namespace citybus
