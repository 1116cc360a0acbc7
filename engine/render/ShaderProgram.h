#pragma once
// A linked GLSL program. Sources are written in the language both context kinds share; the
// version line ("#version 330 core" or "#version 300 es" with float precision) is put in front
// here.

#include "engine/render/GlApi.h"

#include <string>

namespace engine::render {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false (logged with `name` and the compiler's message) on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, bool es);
    /// Makes it the current program.
    void Use() const;
    /// Location of a uniform (-1 when the program has none of that name).
    GLint Uniform(const char* name) const;
    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }

private:
    GLuint program_ = 0;
};

}  // namespace engine::render
