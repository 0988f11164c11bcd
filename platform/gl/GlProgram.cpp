/*
 * Turns a pair of GLSL sources into a linked program. Build compiles both stages, links them and
 * keeps the id only on success; a failure puts the driver's log, prefixed with the step that
 * failed, into the error text and deletes what was made so far.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

namespace citybus {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero, so 0 or 1 means no text; one zeroed char is still kept
    // so the data reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint Compile(GLenum stage, const char* source, const std::string& defines, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    // The version line must come before the defines; GL joins the two parts into one source.
    const std::string header = "#version 330 core\n" + defines;
    const char* parts[] = {header.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_id) glDeleteProgram(m_id);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error,
                      const std::string& defines) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, error);
    if (!vertex) return false;
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vertex);
    glAttachShader(m_id, fragment);
    glLinkProgram(m_id);
    // Attached shaders are only marked for deletion here and go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    GLint length = 0;
    glGetProgramiv(m_id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(m_id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    glDeleteProgram(m_id);
    // Zero tells callers of Id that there is no program.
    m_id = 0;
    return false;
}

} // namespace citybus
