/*
 * Builds one variant of the mesh shader and feeds it the uniforms for a view. Build must succeed
 * first, as it looks up the locations the other methods write to; BeginView or BeginUnlit then
 * makes the program current and sets the view's values, after which SetTileMetres may change per
 * texture. Uniform values stay with the program, so a variant used both lit and unlit needs the
 * matching Begin call at each switch.
 */
#include "platform/gl/GlMeshProgram.h"

#include "platform/gl/SceneDrawList.h"
#include "platform/gl/SceneShaders.h"
#include "platform/gl/Sunlight.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace citybus {

bool GlMeshProgram::Build(bool textured, bool shadows, bool vertexColor, std::string& error) {
    std::string defines;
    if (textured) defines += "#define TEXTURED 1\n";
    if (shadows) defines += "#define SHADOWS 1\n";
    if (vertexColor) defines += "#define VERTEX_COLOR 1\n";
    if (!m_program.Build(shaders::kMeshVertex, shaders::kMeshFragment, error, defines)) return false;
    // A uniform the variant does not use gets location -1, which glUniform calls ignore, so
    // BeginView can set them all without asking which variant this is.
    m_viewProjection = m_program.Uniform("uViewProjection");
    m_eye = m_program.Uniform("uEye");
    m_viewDirection = m_program.Uniform("uViewDirection");
    m_sunDirection = m_program.Uniform("uSunDirection");
    m_sunColor = m_program.Uniform("uSunColor");
    m_ambient = m_program.Uniform("uAmbient");
    m_fog = m_program.Uniform("uFog");
    m_fogColor = m_program.Uniform("uFogColor");
    m_fogRange = m_program.Uniform("uFogRange");
    m_tileMetres = m_program.Uniform("uTileMetres");
    m_texture = m_program.Uniform("uTexture");
    m_shadowMatrix = m_program.Uniform("uShadowMatrix");
    m_shadowMap = m_program.Uniform("uShadowMap");
    m_veil = m_program.Uniform("uVeil");
    return true;
}

void GlMeshProgram::BeginView(const SceneDrawList& list, const SceneView& view, const glm::mat4& shadowMatrix,
                              const glm::vec4& veil) const {
    m_program.Use();
    const glm::mat4 viewProjection = view.projection * view.view;
    // A top-down map is not seen through the weather.
    const bool fog = list.fog && view.projection[3][3] != 1.0f;
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_eye, 1, glm::value_ptr(view.position));
    glUniform3fv(m_viewDirection, 1, glm::value_ptr(view.forward));
    glUniform3fv(m_sunDirection, 1, glm::value_ptr(Sunlight::Direction()));
    glUniform3fv(m_sunColor, 1, glm::value_ptr(Sunlight::kColor));
    glUniform3fv(m_ambient, 1, glm::value_ptr(glm::vec3(list.ambient)));
    glUniform1i(m_fog, fog ? 1 : 0);
    const glm::vec3 fogColor = glm::mix(glm::vec3(list.fogColor), glm::vec3(veil), veil.a);
    glUniform3fv(m_fogColor, 1, glm::value_ptr(fogColor));
    // The shader gets the start and the inverse length: fog from 50 to 250 sends 50 and 0.005. The
    // floor keeps an empty range from dividing by zero.
    glUniform2f(m_fogRange, list.fogStart, 1.0f / std::max(list.fogEnd - list.fogStart, 1e-3f));
    glUniform1i(m_texture, 0);
    glUniformMatrix4fv(m_shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    glUniform1i(m_shadowMap, 1);
    glUniform4fv(m_veil, 1, glm::value_ptr(veil));
}

void GlMeshProgram::BeginUnlit(const glm::mat4& viewProjection, const glm::vec4& veil) const {
    m_program.Use();
    glUniform4fv(m_veil, 1, glm::value_ptr(veil));
    glUniformMatrix4fv(m_viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Full ambient and no sun stand in for the view's light, which an earlier BeginView may have
    // left set.
    glUniform3f(m_ambient, 1.0f, 1.0f, 1.0f);
    glUniform3f(m_sunColor, 0.0f, 0.0f, 0.0f);
    glUniform1i(m_fog, 0);
}

// glUniform writes to the program in use, so this one must be current.
void GlMeshProgram::SetTileMetres(float metres) const { glUniform1f(m_tileMetres, metres); }

} // namespace citybus
