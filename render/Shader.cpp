/*
 * Builds one GLSL program from a vertex and a fragment source and sets its uniforms. Build
 * compiles both stages, each prefixed with the version line the current context wants, links them
 * and keeps only the program. The GL context has to be current for this, and again when a built
 * program is destroyed. Set looks the location up in this program but writes to the one in use, so
 * Use comes first.
 */
#include "render/Shader.h"
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace render {
namespace {

// Without a current context glGetString gives null, which counts as desktop GL.
bool OpenGlEs() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

GLuint Compile(GLenum type, const char* body, std::string& error) {
    // GLSL ES has no default precision for floats in the fragment stage; desktop GLSL ignores none.
    std::string source = std::string(Shader::GlslVersion()) + "\n" + (OpenGlEs() ? "precision highp float;\n" : "") + body;
    const char* text = source.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // One byte more than the reported length, zeroed, so the text is terminated and an empty
        // log gives an empty string.
        std::vector<char> log(size_t(length) + 1);
        glGetShaderInfoLog(s, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

const char* Shader::GlslVersion() { return OpenGlEs() ? "#version 300 es" : "#version 330 core"; }

Shader::~Shader() {
    if (_program) glDeleteProgram(_program);
}

bool Shader::Build(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // The program keeps its attached shaders alive: this only marks them, and they go when the
    // program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        error = log;
        glDeleteProgram(_program);
        // Zero again, so the destructor does not delete the program a second time.
        _program = 0;
        return false;
    }
    return true;
}

void Shader::Set(const char* name, const glm::mat4& m) const {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void Shader::Set(const char* name, const glm::vec2& v) const { glUniform2fv(Uniform(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const glm::vec3& v) const { glUniform3fv(Uniform(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, const glm::vec4& v) const { glUniform4fv(Uniform(name), 1, glm::value_ptr(v)); }
void Shader::Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
void Shader::Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }

}  // namespace render
