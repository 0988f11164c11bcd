#include "platform/gl/GlRenderTarget.h"

namespace citybus {

namespace {

// One triangle over the whole window; a plain textured draw. (A scaled glBlitFramebuffer makes a
// software driver build its blit shaders on every start, which held the first frame back.)
constexpr const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uView, vUv).rgb, 1.0); }
)";

} // namespace

GlRenderTarget::~GlRenderTarget() {
    Release();
    glDeleteVertexArrays(1, &m_emptyVertexArray);
}

void GlRenderTarget::Release() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

bool GlRenderTarget::Resize(int width, int height, std::string& error) {
    if (width == m_width && height == m_height && m_framebuffer) return true;
    if (!m_stretch.Id()) {
        if (!m_stretch.Build(kStretchVertex, kStretchFragment, error)) return false;
        m_viewUniform = m_stretch.Uniform("uView");
        glGenVertexArrays(1, &m_emptyVertexArray);
    }
    Release();
    glGenFramebuffers(1, &m_framebuffer);
    glGenTextures(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        error = "the off-screen view buffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void GlRenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

void GlRenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    DrawInto(0, 0, 0, windowWidth, windowHeight);
}

void GlRenderTarget::DrawInto(GLuint framebuffer, int x, int y, int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_stretch.Use();
    glUniform1i(m_viewUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glBindVertexArray(m_emptyVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

} // namespace citybus
