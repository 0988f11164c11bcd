#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlProgram.h"

#include <string>

namespace citybus {

/// An off-screen colour and depth buffer the 3D view draws into at a fraction of the window's
/// size, then stretched over the window. On a software rasteriser every pixel is shaded on the
/// CPU, so drawing the scene at half size and filtering it up costs a quarter of the shading.
class GlRenderTarget {
public:
    GlRenderTarget() = default;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    /// Makes the buffers `width` × `height` (kept while the size stays the same). False, with
    /// `error` set, when the driver refuses the framebuffer or the stretching program.
    bool Resize(int width, int height, std::string& error);
    /// Draws go here from now on.
    void Bind() const;
    /// Stretches the picture over the window's `windowWidth` × `windowHeight` back buffer with
    /// linear filtering and leaves the window bound.
    void BlitToWindow(int windowWidth, int windowHeight) const;

private:
    void Release();

    int m_width = 0;
    int m_height = 0;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0; ///< texture
    GLuint m_depth = 0; ///< renderbuffer
    GLuint m_emptyVertexArray = 0;
    GlProgram m_stretch;
    GLint m_viewUniform = -1;
};

} // namespace citybus
