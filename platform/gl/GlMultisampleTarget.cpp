/*
 * Owns a framebuffer with multisampled colour and depth renderbuffers and copies its colour out as
 * single samples. Resize must succeed before Bind; once the view is drawn, ResolveInto writes it
 * to another framebuffer. The stored size and sample count are zero whenever there are no buffers,
 * so a failed Resize leaves nothing half made.
 */
#include "platform/gl/GlMultisampleTarget.h"

namespace citybus {

GlMultisampleTarget::~GlMultisampleTarget() { Release(); }

void GlMultisampleTarget::Release() {
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteRenderbuffers(1, &m_color);
    glDeleteRenderbuffers(1, &m_depth);
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = m_samples = 0;
}

bool GlMultisampleTarget::Resize(int width, int height, int samples, std::string& error) {
    // The framebuffer test keeps an empty target, whose size and samples are all 0, from passing
    // as ready.
    if (width == m_width && height == m_height && samples == m_samples && m_framebuffer) return true;
    Release();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    if (samples > most) {
        error = "the driver offers at most " + std::to_string(most) + " samples a pixel, not " +
                std::to_string(samples);
        return false;
    }
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        error = "the multisampled view buffer is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    // Recorded only now, so a refused size is tried afresh on the next call.
    m_width = width;
    m_height = height;
    m_samples = samples;
    return true;
}

void GlMultisampleTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

void GlMultisampleTarget::ResolveInto(GLuint framebuffer) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // The scissor box also clips blits and would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    // A blit from a multisampled source does the resolve and needs equal rectangles; depth is not
    // copied.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

} // namespace citybus
