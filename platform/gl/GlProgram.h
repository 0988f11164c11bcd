#pragma once

#include "platform/gl/GlHeaders.h"

#include <string>

namespace citybus {

/// A linked shader program. Uniform locations are looked up by name once and cached by callers.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links GLSL 3.30 sources, each after the `#version` line and `defines`; on
    /// failure returns false and fills `error` with the driver's log.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error,
               const std::string& defines = {});
    GLuint Id() const { return m_id; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_id, name); }
    void Use() const { glUseProgram(m_id); }

private:
    GLuint m_id = 0;
};

} // namespace citybus
