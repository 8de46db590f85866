/*
 * Turns a vertex and a fragment source into one linked GL program and sets that program's uniforms
 * by name. The constructor stores the program's name only after both stages compile and link, so a
 * zero name marks failure at whichever step. The setters write to the program current in GL, not
 * to the object they are called on, so Use must come first.
 */
#include "engine/platform/GlShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace {

// The reported length counts the closing null and is 0 when there is no log; the single zeroed
// byte then yields an empty string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

// Returns 0 on failure and leaves `error` untouched on success. The log has to be read before the
// shader is deleted.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " shader does not compile: " + ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlShaderProgram::GlShaderProgram(const char* vertexSource, const char* fragmentSource,
                                 std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) return;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only flagged for deletion here and go when the program does, so a
    // failed link has just the program to delete.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = std::string("shader program does not link: ") + log.data();
        glDeleteProgram(program);
        return;
    }
    program_ = program;
}

GlShaderProgram::~GlShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

void GlShaderProgram::Use() const {
    glUseProgram(program_);
}

// Looked up by the driver on every call. A uniform the linker dropped gives -1, which glUniform
// calls silently ignore, as they do a misspelt name.
int GlShaderProgram::Location(const char* name) const {
    return glGetUniformLocation(program_, name);
}

void GlShaderProgram::SetMatrix(const char* name, const Matrix4x4& value) const {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, value.data());
}

void GlShaderProgram::SetColor(const char* name, const Color& value) const {
    glUniform4f(Location(name), value.r, value.g, value.b, value.a);
}

void GlShaderProgram::SetVector(const char* name, const Vector3& value) const {
    glUniform3f(Location(name), value.x, value.y, value.z);
}

void GlShaderProgram::SetVector2(const char* name, float x, float y) const {
    glUniform2f(Location(name), x, y);
}

void GlShaderProgram::SetInt(const char* name, int value) const {
    glUniform1i(Location(name), value);
}

void GlShaderProgram::SetFloat(const char* name, float value) const {
    glUniform1f(Location(name), value);
}

}  // namespace engine
