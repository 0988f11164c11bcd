/*
 * Lets a view draw into a colour texture with a depth renderbuffer, then copies the texture into
 * another framebuffer through the shared GlPictureCopy. Resize comes first and drops the old
 * picture when the size changes; Bind sends draws here but leaves the viewport to the caller, and
 * DrawInto or BlitToWindow copies the result out.
 */
#include "platform/gl/GlRenderTarget.h"

namespace citybus {

GlRenderTarget::~GlRenderTarget() { Release(); }

void GlRenderTarget::Release() {
    // GL ignores zero names, so this also works on a target that has no buffers yet.
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteTextures(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

bool GlRenderTarget::Resize(int width, int height, std::string& error) {
    if (width == m_width && height == m_height && m_framebuffer) return true;
    Release();
    glGenFramebuffers(1, &m_framebuffer);
    glGenTextures(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Only level 0 exists; the default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending in the opposite edge at the border.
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
    // Framebuffer 0 is the window.
    DrawInto(0, 0, 0, windowWidth, windowHeight);
}

// x and y count from the lower left corner. The framebuffer and this viewport stay set afterwards.
void GlRenderTarget::DrawInto(GLuint framebuffer, int x, int y, int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    m_copy->Draw(m_color);
}

} // namespace citybus
