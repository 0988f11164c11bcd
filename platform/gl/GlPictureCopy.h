#pragma once

#include "platform/gl/GlHeaders.h"
#include "platform/gl/GlProgram.h"

#include <string>

namespace citybus {

/// Draws a texture over the whole viewport, one textured triangle, for every off-screen picture
/// copied into the window (the scaled 3D view, the inset views). One program for all of them: a
/// software driver holds about a megabyte for each linked program and generates its code again on
/// each one's first draw.
class GlPictureCopy {
public:
    GlPictureCopy() = default;
    GlPictureCopy(const GlPictureCopy&) = delete;
    GlPictureCopy& operator=(const GlPictureCopy&) = delete;
    ~GlPictureCopy();

    /// Builds the program (once; later calls return at once); false, with `error` set, when the
    /// driver refuses it.
    bool Build(std::string& error);
    /// Draws `texture` (unit 0) over the viewport, opaque, with no depth test, culling or blending.
    void Draw(GLuint texture) const;

private:
    GlProgram m_program;
    GLint m_texture = -1;
    GLuint m_emptyVertexArray = 0;
};

} // namespace citybus
