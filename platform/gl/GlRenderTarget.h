#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlPictureCopy.h"

#include <string>

namespace citybus {

/// An off-screen colour and depth buffer a view draws into, then copied into the window: the 3D
/// view at a fraction of the window's size, stretched over it (on a software rasteriser half size
/// costs a quarter of the shading), or a small inset view kept between its redraws.
class GlRenderTarget {
public:
    /// Copies into the window with `copy` (built), shared by every target and outliving them.
    explicit GlRenderTarget(GlPictureCopy& copy) : m_copy(&copy) {}
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    /// Makes the buffers `width` × `height` (kept while the size stays the same). False, with
    /// `error` set, when the driver refuses the framebuffer.
    bool Resize(int width, int height, std::string& error);
    /// Draws go here from now on.
    void Bind() const;
    /// Stretches the picture over the window's `windowWidth` × `windowHeight` back buffer with
    /// linear filtering and leaves the window bound.
    void BlitToWindow(int windowWidth, int windowHeight) const;
    /// Copies the picture into the pixels `viewport` (x, y, width, height) of `framebuffer`.
    void DrawInto(GLuint framebuffer, int x, int y, int width, int height) const;
    GLuint Framebuffer() const { return m_framebuffer; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

private:
    void Release();

    int m_width = 0;
    int m_height = 0;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0; ///< texture
    GLuint m_depth = 0; ///< renderbuffer
    GlPictureCopy* m_copy;
};

} // namespace citybus
