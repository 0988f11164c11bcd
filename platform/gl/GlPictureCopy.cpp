#include "platform/gl/GlPictureCopy.h"

namespace citybus {

namespace {

// One triangle over the whole viewport; a plain textured draw. (A scaled glBlitFramebuffer makes a
// software driver build its blit shaders on every start, which held the first frame back.)
constexpr const char* kCopyVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";

} // namespace

GlPictureCopy::~GlPictureCopy() { glDeleteVertexArrays(1, &m_emptyVertexArray); }

bool GlPictureCopy::Build(std::string& error) {
    if (m_program.Id()) return true;
    if (!m_program.Build(kCopyVertex, kCopyFragment, error)) return false;
    m_texture = m_program.Uniform("uView");
    glGenVertexArrays(1, &m_emptyVertexArray);
    return true;
}

void GlPictureCopy::Draw(GLuint texture) const {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_program.Use();
    glUniform1i(m_texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(m_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace citybus
