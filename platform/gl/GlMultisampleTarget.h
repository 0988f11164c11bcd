#pragma once

#include "platform/gl/GlHeaders.h"

#include <string>

namespace citybus {

/// A multisampled colour and depth buffer the 3D view draws into where a GPU smooths its edges
/// (MSAA), then resolved into another framebuffer at the same size: the window, or the target a
/// smaller view is stretched from.
class GlMultisampleTarget {
public:
    GlMultisampleTarget() = default;
    GlMultisampleTarget(const GlMultisampleTarget&) = delete;
    GlMultisampleTarget& operator=(const GlMultisampleTarget&) = delete;
    ~GlMultisampleTarget();

    /// Makes the buffers `width` × `height` with `samples` per pixel (kept while both stay the
    /// same). False, with `error` set, when the driver refuses them.
    bool Resize(int width, int height, int samples, std::string& error);
    /// Draws go here from now on.
    void Bind() const;
    /// Averages each pixel's samples into the same-sized `framebuffer`, which is left bound.
    void ResolveInto(GLuint framebuffer) const;

private:
    void Release();

    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    GLuint m_framebuffer = 0;
    GLuint m_color = 0; ///< renderbuffer
    GLuint m_depth = 0; ///< renderbuffer
};

} // namespace citybus
