// One linked GLSL program and its uniforms by name. Build errors carry the driver's log, so a broken shader
// says what and where.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace vellorin {

class GlProgram {
public:
    // Throws std::runtime_error naming `name` and the driver's message when a stage does not compile or link.
    // `defines` ("#define NAME\n" lines) go after each stage's #version line: one source makes several variants,
    // each without the branches it does not need (a software rasterizer pays for both sides of a branch).
    GlProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
              std::string_view defines = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const { glUseProgram(program_); }
    GLint location(const std::string& uniform);

    void set(const std::string& uniform, int value) { glUniform1i(location(uniform), value); }
    void set(const std::string& uniform, float value) { glUniform1f(location(uniform), value); }
    void set(const std::string& uniform, const glm::vec2& value);
    void set(const std::string& uniform, const glm::vec3& value);
    void set(const std::string& uniform, const glm::vec4& value);
    void set(const std::string& uniform, const glm::mat3& value);
    void set(const std::string& uniform, const glm::mat4& value);

private:
    GLuint compile(GLenum stage, std::string_view source);

    std::string name_;
    std::string defines_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

} // namespace vellorin
