/*
 * Builds one linked GLSL program from a vertex and a fragment source. Build compiles both stages
 * through Compile, links them into a fresh program object and swaps that in only once everything
 * has succeeded, so a failed rebuild leaves the earlier program in use. The GL functions must be
 * loaded before Build, Use or Uniform is called.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine::render {

namespace {

// Returns 0 on failure with the shader object already deleted, so the caller has nothing to free.
GLuint Compile(const char* name, GLenum type, const char* source, bool es) {
    const char* header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              "precision mediump sampler2DArray;\n"
                            : "#version 330 core\n";
    // GLSL wants the version directive first, so the header goes in as its own string ahead of the
    // source.
    const GLchar* parts[] = {header, source};
    const GLuint shader = gl().CreateShader(type);
    gl().ShaderSource(shader, 2, parts, nullptr);
    gl().CompileShader(shader);
    GLint ok = 0;
    gl().GetShaderiv(shader, glc::kCompileStatus, &ok);
    if (!ok) {
        GLint length = 0;
        gl().GetShaderiv(shader, glc::kInfoLogLength, &length);
        std::vector<char> text(size_t(std::max(length, 1)), '\0');
        gl().GetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
        log::Error("shader '{}' ({}) does not compile: {}", name, type == glc::kVertexShader ? "vertex" : "fragment",
                   text.data());
        gl().DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_ && GlLoaded()) gl().DeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, bool es) {
    const GLuint vs = Compile(name, glc::kVertexShader, vertexSource, es);
    // The fragment stage is not tried after a failed vertex stage, so at most `vs` is left to
    // delete below.
    const GLuint fs = vs ? Compile(name, glc::kFragmentShader, fragmentSource, es) : 0;
    if (!vs || !fs) {
        if (vs) gl().DeleteShader(vs);
        return false;
    }
    const GLuint program = gl().CreateProgram();
    gl().AttachShader(program, vs);
    gl().AttachShader(program, fs);
    gl().LinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    gl().DeleteShader(vs);
    gl().DeleteShader(fs);
    GLint ok = 0;
    gl().GetProgramiv(program, glc::kLinkStatus, &ok);
    if (!ok) {
        GLint length = 0;
        gl().GetProgramiv(program, glc::kInfoLogLength, &length);
        std::vector<char> text(size_t(std::max(length, 1)), '\0');
        gl().GetProgramInfoLog(program, GLsizei(text.size()), nullptr, text.data());
        log::Error("shader '{}' does not link: {}", name, text.data());
        gl().DeleteProgram(program);
        return false;
    }
    // The old program is dropped only here, after the new one has linked.
    if (program_) gl().DeleteProgram(program_);
    program_ = program;
    return true;
}

void ShaderProgram::Use() const { gl().UseProgram(program_); }

GLint ShaderProgram::Uniform(const char* name) const { return gl().GetUniformLocation(program_, name); }

}  // namespace engine::render
