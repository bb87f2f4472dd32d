#pragma once
#include "render/Gl.h"
#include <glm/glm.hpp>
#include <string>

namespace render {

// One linked GLSL program; uniforms are looked up by name once each.
class Shader {
public:
    Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;
    ~Shader();

    // False, with the compiler's message in `error`, when the sources do not build. The sources
    // carry no #version line: the one of the current context's GLSL comes first, so one source
    // serves OpenGL 3.3 and OpenGL ES 3.0 (WebGL 2), whose GLSL differ in little but it.
    bool Build(const char* vertex, const char* fragment, std::string& error);
    // "#version 330 core", or "#version 300 es" on an OpenGL ES context; no line break.
    static const char* GlslVersion();
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    void Set(const char* name, const glm::mat4& m) const;
    void Set(const char* name, const glm::vec2& v) const;
    void Set(const char* name, const glm::vec3& v) const;
    void Set(const char* name, const glm::vec4& v) const;
    void Set(const char* name, float v) const;
    void Set(const char* name, int v) const;

private:
    GLuint _program = 0;
};

}  // namespace render
